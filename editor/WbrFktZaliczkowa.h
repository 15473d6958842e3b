#pragma once

// The choice made when the kind "faktura zaliczkowa" is picked: a new chain ("Nowa"), a further advance
// of a chain ("Kontynuacja") or its final settlement ("Końcowa"). For the last two the picked invoice's
// parties, header and lines are copied into the editor and what the chain has paid so far is summed.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QGroupBox;
class QListWidget;
class QPushButton;
class TTabWystaw;
namespace k7 {
class RadioGroup;
}

// One stored advance invoice as the chain walk sees it.
struct OgniwoZaliczki
{
    double wplacono = 0; // WPLACONO
    QString poprzednia;  // NR_POD: the invoice it continues
};

// What the chain has paid up to and including the invoice numbered `numer`: its WPLACONO and that of
// every invoice before it through NR_POD. The walk ends at a number that is not stored (ogniwo gives
// nullopt) and at one it has already visited, so stored links that loop count each invoice once.
double SumaZaliczek(const QString& numer,
                    const std::function<std::optional<OgniwoZaliczki>(const QString&)>& ogniwo);

class TfrDlgWbrFktZaliczkowa : public QDialog
{
    Q_OBJECT
public:
    explicit TfrDlgWbrFktZaliczkowa(TTabWystaw* okno);
    ~TfrDlgWbrFktZaliczkowa() override;

    k7::RadioGroup* rgRodzajFakturyZal = nullptr; // "Nowa", "Kontynuacja", "Końcowa"
    QGroupBox* GroupBox1 = nullptr;               // "Wybierz fakturę"
    QListWidget* lstWybierzFakture = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAnuluj = nullptr;

    // The number of the advance invoice picked in the list.
    QString wybrany_numer;

    void FormShow(QObject* Sender);
    void rgRodzajFakturyZalClick(QObject* Sender);
    void lstWybierzFaktureClick(QObject* Sender);
    void lstWybierzFaktureDblClick(QObject* Sender);
    void btnAnulujClick(QObject* Sender);
    void btnOkClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void KopiujFakture(bool koncowa);
    void WspolnyKoniec();
    void UstawWysokosc(bool wybor);

    TTabWystaw* m_okno;
};
