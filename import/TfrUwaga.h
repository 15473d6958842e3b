#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

// The warning shown before the import dialog: rebuild the old tables first.
class TfrUwaga : public QDialog
{
    Q_OBJECT
public:
    explicit TfrUwaga(QWidget* parent = nullptr);

    QWidget* Panel5 = nullptr;
    QLabel* lblUwaga = nullptr;
    QLabel* mmoInfo = nullptr;
    QLabel* lblAdresMerivaneWWW = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;

    // The maker's web address shown and opened by the label.
    static QString AdresWWW();

    void btnOkClick(QObject* Sender);
    void lblAdresMerivaneWWWClick(QObject* Sender);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void podkreslenie(bool on);
};
