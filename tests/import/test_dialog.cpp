#include "import_fixture.h"

#include "import/TfrMain.h"
#include "import/TfrUwaga.h"
#include "import/Umyutils.h"
#include "platform/widgets/RadioGroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace k7test;

namespace {

QStringList Pozycje(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text() +
                   (l->item(i)->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"));
    return out;
}

void Odznacz(QListWidget* l, const QString& nazwa, bool on = false)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == nazwa)
            l->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void Pusty(const QString& plik)
{
    px::write(plik, {px::A(QStringLiteral("Id"), 10)}, {});
}

class Dialog : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        UstawKatalogProgramu(nowy.path());
    }
    void TearDown() override { UstawKatalogProgramu(s_wzorzec->sciezka()); }
};

TEST_F(Dialog, ListsOfOldAndTargetTables)
{
    for (const char* n : {"Kontrahenci.db", "kontrahenci_QSQ.db", "Backup_towary.db", "towary_qsq.db",
                          "WYST_FAKTURY.DB", "WYST_POZYCJE.DB", "faktury.db", "notatka.txt"})
        Pusty(stary(QString::fromLatin1(n)));
    TfrMain d;
    // Opened on the program folder: every target table, ticked.
    EXPECT_EQ(d.ED_Dir2->text(), KatalogProgramu());
    EXPECT_EQ(d.chklstListaTabelFDB->count(), docelowe().size());
    EXPECT_EQ(d.Panel16->text(), QString::number(docelowe().size()));
    EXPECT_EQ(d.RadioGroup1->itemIndex(), 3);
    EXPECT_EQ(d.ED_Dir1->text(), TfrMain::DomyslnyFolder(3));

    d.ED_Dir1->setText(stary());
    EXPECT_EQ(Pozycje(d.chklstListaTabelDB), (QStringList{"faktury.db+", "Kontrahenci.db+", "towary_qsq.db+",
                                                          "WYST_FAKTURY.DB+", "WYST_POZYCJE.DB+"}));
    EXPECT_EQ(d.Panel15->text(), QStringLiteral("5"));

    // Lines and header go together (names in capitals on disk); the older naming is not linked then.
    Odznacz(d.chklstListaTabelDB, QStringLiteral("WYST_POZYCJE.DB"));
    EXPECT_EQ(Pozycje(d.chklstListaTabelDB), (QStringList{"faktury.db+", "Kontrahenci.db+", "towary_qsq.db+",
                                                          "WYST_FAKTURY.DB-", "WYST_POZYCJE.DB-"}));
    Odznacz(d.chklstListaTabelDB, QStringLiteral("WYST_FAKTURY.DB"), true);
    EXPECT_EQ(Pozycje(d.chklstListaTabelDB), (QStringList{"faktury.db+", "Kontrahenci.db+", "towary_qsq.db+",
                                                          "WYST_FAKTURY.DB+", "WYST_POZYCJE.DB+"}));
    // Without the newer header, "faktury.db" is the linked one.
    QFile::remove(stary(QStringLiteral("WYST_FAKTURY.DB")));
    d.ED_Dir1->setText(stary() + QStringLiteral("/"));
    Odznacz(d.chklstListaTabelDB, QStringLiteral("faktury.db"));
    EXPECT_EQ(Pozycje(d.chklstListaTabelDB),
              (QStringList{"faktury.db-", "Kontrahenci.db+", "towary_qsq.db+", "WYST_POZYCJE.DB-"}));

    // "Zaznacz wszystkie" off, then a version change re-reads with that state.
    d.chkZaznaczWszystkie->click();
    EXPECT_EQ(Pozycje(d.chklstListaTabelDB),
              (QStringList{"faktury.db-", "Kontrahenci.db-", "towary_qsq.db-", "WYST_POZYCJE.DB-"}));
    d.RadioGroup1->setItemIndex(1);
    EXPECT_EQ(d.ED_Dir1->text(), TfrMain::DomyslnyFolder(1));
    EXPECT_TRUE(d.ED_Dir1->text().endsWith(QStringLiteral("/Kalvento3/")));
    EXPECT_EQ(d.grpWyborSciezkiDoWersjiOld->title(), QStringLiteral(" Kalvento 3 "));
    EXPECT_EQ(d.GroupBox1->title(), QStringLiteral(" Tabele w Kalvento 3 "));

    // A cancelled folder picker empties the edit and its list.
    d.ED_Dir1->setText(stary());
    ASSERT_GT(d.chklstListaTabelDB->count(), 0);
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    EXPECT_EQ(d.ED_Dir1->text(), QString());
    EXPECT_EQ(d.chklstListaTabelDB->count(), 0);

    // The target list cannot be used to leave a table out.
    d.chklstListaTabelFDB->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(d.chklstListaTabelFDB->item(0)->checkState(), Qt::Checked);
}

TEST_F(Dialog, StartRunsTheImportIntoTheReportAndSavesIt)
{
    px::write(stary(QStringLiteral("Kontrahenci.db")), {px::L("Nr"), px::A("Id", 20), px::A("Firma", 40)},
              {{1, "ABC", "Firma ABC"}, {2, "XYZ", "Firma XYZ"}});
    px::write(stary(QStringLiteral("towary.db")), {px::A("Id", 20), px::A("Nazwa", 40)}, {{"T", "Towar"}});
    TfrMain d;
    d.ED_Dir1->setText(stary()); // no final separator
    Odznacz(d.chklstListaTabelDB, QStringLiteral("towary.db"));
    boxes->answer(k7::MessageButton::Yes);
    QTest::mouseClick(d.btnStart, Qt::LeftButton);
    const QString raport = d.mmoRaport->toPlainText();
    EXPECT_TRUE(raport.endsWith(QStringLiteral("Import bazy danych zakończony powodzeniem!")))
        << raport.toStdString();
    EXPECT_TRUE(raport.contains(QStringLiteral("Zaimportowano do tabeli \"KONTRAHENCI\" 2 rekordy")));
    EXPECT_FALSE(d.ProgressBar->isVisible());
    EXPECT_EQ(d.ProgressBar->value(), d.ProgressBar->maximum());
    // The separator was added; the unticked table stayed unticked and was not imported.
    EXPECT_EQ(d.ED_Dir1->text(), stary() + QStringLiteral("/"));
    EXPECT_EQ(Pozycje(d.chklstListaTabelDB), (QStringList{"Kontrahenci.db+", "towary.db-"}));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM TOWARY")).toInt(), 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM KONTRAHENCI")).toInt(), 2);

    const QString plik = stary(QStringLiteral("raport.txt"));
    boxes->answerPath(plik);
    QTest::mouseClick(d.Button3, Qt::LeftButton);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), raport + QStringLiteral("\n"));
    EXPECT_EQ(boxes->records().last().filter, QStringLiteral("Pliki tekstowe (*.txt)"));
    EXPECT_TRUE(boxes->records().last().text.endsWith(QStringLiteral("Raport importu")));
}

TEST_F(Dialog, WarningHelpAndCentring)
{
    TfrMain d;
    QString klasa;
    bool bezRamki = false;
    QTimer::singleShot(100, [&] {
        if (auto* u = qobject_cast<TfrUwaga*>(QApplication::activeModalWidget())) {
            klasa = QStringLiteral("TfrUwaga");
            bezRamki = u->windowFlags().testFlag(Qt::FramelessWindowHint);
            EXPECT_EQ(u->size(), QSize(484, 154));
            EXPECT_TRUE(u->btnOk->isDefault());
            QTest::keyClick(u, Qt::Key_Return);
        }
        d.reject();
    });
    d.exec();
    EXPECT_EQ(klasa, QStringLiteral("TfrUwaga"));
    EXPECT_TRUE(bezRamki);

    QTest::mouseClick(d.btnPomoc, Qt::LeftButton);
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Info!"));
    EXPECT_TRUE(boxes->messages()[0].text.endsWith(QStringLiteral(
        "\"Start\".\nUWAGA: Program zastąpi wszystkie dane znajdujące się w bazie wersji 7!")));

    QWidget panel;
    panel.resize(101, 40);
    QWidget kontrolka(&panel);
    kontrolka.setGeometry(3, 4, 50, 10);
    WysrodkujKontrolke(&panel, &kontrolka, 0);
    EXPECT_EQ(kontrolka.pos(), QPoint(25, 4));
    WysrodkujKontrolke(&panel, &kontrolka, 1);
    EXPECT_EQ(kontrolka.pos(), QPoint(25, 15));
}

} // namespace
