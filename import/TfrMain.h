#pragma once

#include "import/Uimport.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
namespace k7 {
class RadioGroup;
}

// The import dialog: old version and folders, the old and the target tables, the run's report.
class TfrMain : public QDialog
{
    Q_OBJECT
public:
    explicit TfrMain(QWidget* parent = nullptr);

    k7::RadioGroup* RadioGroup1 = nullptr;
    QGroupBox* grpWyborSciezkiDoWersjiOld = nullptr;
    QLineEdit* ED_Dir1 = nullptr;
    QPushButton* Button1 = nullptr;
    QGroupBox* grpWyborSciezkiDoWersji6 = nullptr;
    QLineEdit* ED_Dir2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btnPomoc = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnZamknij = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QListWidget* chklstListaTabelDB = nullptr;
    QCheckBox* chkZaznaczWszystkie = nullptr;
    QLabel* Panel15 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QListWidget* chklstListaTabelFDB = nullptr;
    QLabel* Panel16 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QPlainTextEdit* mmoRaport = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // The tick states after the last handled change (the hidden copy list).
    QList<bool> chklstListaTabelDBKopia;
    // The report of the last run.
    TRaportImportu Raport;
    // The warning is shown whenever the dialog is shown.
    bool PokazUwage = true;

    void RadioGroup1Click(QObject* Sender);
    void btnDir1Click(QObject* Sender);
    void btnDir2Click(QObject* Sender);
    void ED_Dir1Change(QObject* Sender);
    void ED_Dir2Change(QObject* Sender);
    void chkZaznaczWszystkieClick(QObject* Sender);
    void chklstListaTabelDBClickCheck(QObject* Sender);
    void chklstListaTabelFDBClick(QObject* Sender);
    void btnPomocClick(QObject* Sender);
    void btnZamknijClick(QObject* Sender);
    void Zapiszraport1Click(QObject* Sender);
    void btnStartClick(QObject* Sender);

    // The old folder a version proposes (where the old program lay under the Windows layer).
    static QString DomyslnyFolder(int wersja);
    TListaStarychTabel StareTabele() const;
    QStringList TabeleDocelowe() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void dodajPosortowane(QListWidget* lista, const QString& nazwa, bool zaznaczona);
    bool m_wPrzebiegu = false;
};
