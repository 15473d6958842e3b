// The action buttons of the "Faktury" tab clicked on a real main window over seeded databases: each opens
// its editor or dialog on the selected document, refuses with nothing selected, opens nothing half-filled
// when the document cannot be used, and the clipboard line has its exact form.

#include "register/TabFaktury.h"
#include "shell/Administracja.h"
#include "shell/TabAdministracja.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/Form_Nota.h"
#include "corrections/pokoj_korekt.h"
#include "data/DB_Engine_FireBird.h"
#include "data/PoleceniaDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "documents/Kasa.h"
#include "documents/Wezwanie.h"
#include "documents/Wydanie.h"
#include "documents/archnksg.h"
#include "documents/nksg.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DataCheckBox.h"
#include "platform/widgets/DataEdit.h"
#include "reference/modalne.h"
#include "register/Dlg_Find_Faktury.h"
#include "reports/Dlg_Rej_Sprzed.h"
#include "reports/TabRejestry.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <thread>

namespace {

class Akcje : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        oknotest::kopiujBazy(folder);
        if (HasFatalFailure())
            return;
        okno = std::make_unique<oknotest::Okno>();
        okno->pokaz();
        o = okno->okno;
        db = o->Engine->DB;
        formaty = k7::formats();
        exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY' WHERE ID_NUMERACJI = 1");
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, MIEJSCOWOSC, ID_NUMERACJI) VALUES ('ŻURAW', 'Żuraw "
             "Sp. z o.o.', 'Kraków', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, MIEJSCOWOSC, USUNIETY) VALUES ('Łódź-Zakład', "
             "'Zakład Łódź', 'Łódź', 0)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, MIEJSCOWOSC, USUNIETY) VALUES ('INNY', 'Inny', "
             "'Gdańsk', 0)");
        faktura("1/05/2024", "Łódź-Zakład", "2024-05-02", 100, 23, 123);
        faktura("2/05/2024", "INNY", "2024-05-10", 1234567.891, 283950.6149, 1518518.5059);
        faktura("3/05/2024", "BRAK", "2024-05-12", 10, 2.3, 12.3); // its contractor is gone
        for (const char* nr : {"1/05/2024", "2/05/2024"})
            exec("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, "
                 "KWOTAVAT, BRUTTO, RABATPR) VALUES (:NR, 1, 'Śruba M8', 4, '23', 'szt.', 25, 100, 23, 123, "
                 "0)",
                 {{"NR", nr}});
        exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
             "BRUTTO, DATA_WYST, DATA_PL, DATA_SP, WPLACONO, POZOSTALO, WALUTA, KURS, NUMERFAKT, TERMIN_PL, "
             "FORMA_PL) VALUES ('1/05/2024/ZAL', 'ŻURAW', 'INNY', 6, 1000, 230, 1230, '2024-05-12', "
             "'2024-05-26', '2024-05-12', 300, 930, 'zł', 1, 1, '14 dni', 'przelewem')");
        exec(
            "INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, "
            "BRUTTO, RABATPR) VALUES ('1/05/2024/ZAL', 1, 'Zaliczka', 1, '23', 'szt.', 1000, 1000, 230, "
            "1230, 0)");
        for (k7::db::Table* t :
             {e()->Numeracje, e()->Sprzedawcy, e()->Kontrahenci, e()->Faktury, e()->Faktury_zal})
            if (t->isActive())
                t->refresh();
        o->PageControl1->setCurrentIndex(1);
        podzakladka(0);
        boxes->clear();
    }
    void TearDown() override
    {
        k7::formats() = formaty;

        okno.reset();
    }

    TForm_Engine_FireBird* e() const { return o->Engine; }
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }
    void faktura(const char* nr, const char* kontrahent, const char* data, double netto, double vat,
                 double brutto)
    {
        exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
             "BRUTTO, DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, WPLACONO, POZOSTALO, "
             "WALUTA, "
             "KURS, LICZOD, RABAT, MIES_SP, MIEJSCE_WYST) VALUES (:NR, 'ŻURAW', :K, 0, :N, :V, :B, :D, :D, "
             ":D, "
             "'14 dni', 'przelewem', 1, 0, :B, 'zł', 1, 'netto', 0, 0, 'Kraków')",
             {{"NR", QString::fromUtf8(nr)},
              {"K", QString::fromUtf8(kontrahent)},
              {"N", netto},
              {"V", vat},
              {"B", brutto},
              {"D", QDate::fromString(QString::fromLatin1(data), Qt::ISODate)}});
    }
    void podzakladka(int i)
    {
        Zakladka<TTabFaktury>(*o).pgcFaktury->setCurrentIndex(i);
        if (o->AktPodzakladka != i)
            Zakladka<TTabFaktury>(*o).pgcFakturyChange(Zakladka<TTabFaktury>(*o).pgcFaktury);
    }
    // Clicks the invoice's row in the basic list.
    void wybierz(const QString& nr)
    {
        k7::db::DataSet& l = *e()->L_Faktury;
        const int pole = l.fieldByName(QStringLiteral("NR_FAKTURY"))->index();
        int wiersz = -1;
        for (int r = 0; r < l.rowCount(); ++r)
            if (l.valueAt(r, pole).toString() == nr)
                wiersz = r;
        ASSERT_GE(wiersz, 0) << nr.toStdString();
        TDBGrid* g = Zakladka<TTabFaktury>(*o).dbgrdFaktury0;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(wiersz, 0)).center());
        ASSERT_EQ(e()->Faktury->fieldByName(QStringLiteral("NR_FAKTURY"))->asString(), nr);
    }
    // Leaves the basic list empty through its filter; the FAKTURY table still stands on some invoice.
    void pustaLista()
    {
        Zakladka<TTabFaktury>(*o).cbbOkres->setCurrentIndex(0);
        Zakladka<TTabFaktury>(*o).CB_OdKiedy->setDate(QDate(2030, 1, 1));
        Zakladka<TTabFaktury>(*o).CB_DoKiedy->setDate(QDate(2030, 12, 31));
        Zakladka<TTabFaktury>(*o).chkFiltruj->setChecked(true);
        Zakladka<TTabFaktury>(*o).chkFiltrujClick(Zakladka<TTabFaktury>(*o).chkFiltruj);
        ASSERT_TRUE(e()->L_Faktury->isEmpty());
        ASSERT_FALSE(e()->Faktury->isEmpty());
    }
    static void klik(QAbstractButton* b)
    {
        ASSERT_TRUE(b->isVisible()) << b->text().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QStringList teksty()
    {
        QStringList t;
        for (const auto& r : boxes->records())
            t << r.text;
        return t;
    }
    // `inny` deletes in a transaction it commits 400 ms later, while this workstation clicks `b` and so
    // waits for the rows; the boxes shown are those of the click only.
    void kliknijWCzasieUsuwania(k7::db::Connection& inny, const QStringList& usun, QAbstractButton* b)
    {
        inny.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        for (const QString& sql : usun)
            inny.execSql(sql);
        std::thread konczy([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            inny.commit();
        });
        boxes->clear();
        b->click();
        konczy.join();
    }

    k7test::ScriptedMessages boxes;
    std::unique_ptr<oknotest::Okno> okno;
    TForm_MainFaktury* o = nullptr;
    k7::db::Connection* db = nullptr;
    k7::FormatSettings formaty;
};

TEST_F(Akcje, CorrectiveInvoiceStartsForTheSelectedBasicOrAdvanceInvoiceAndShowsModeless)
{
    wybierz(QStringLiteral("2/05/2024"));
    klik(Zakladka<TTabFaktury>(*o).btnKorekta);
    TForm_Faktury_Koryg& k = Korekty(*o).FormaKorekty();
    EXPECT_TRUE(k.isVisible());
    EXPECT_FALSE(k.isModal());
    EXPECT_EQ(k.nr_faktury_korygowanej, QStringLiteral("2/05/2024"));
    EXPECT_EQ(k.DB_Nr_faktury->text(), QStringLiteral("2/05/2024"));
    EXPECT_EQ(k.kontrahent(), QStringLiteral("INNY"));
    EXPECT_EQ(k.stan(), TForm_Faktury_Koryg::Stan::Nowa);
    k.hide();

    podzakladka(3);
    ASSERT_TRUE(e()->Faktury_zal->locate(QStringLiteral("NR_F_ZAL"), QStringLiteral("1/05/2024/ZAL")));
    klik(Zakladka<TTabFaktury>(*o).btnKorekta);
    EXPECT_TRUE(k.isVisible());
    EXPECT_EQ(k.nr_faktury_korygowanej, QStringLiteral("1/05/2024/ZAL"));
    EXPECT_DOUBLE_EQ(k.bruttoPrzed(), 1230);
    k.hide();

    // On the other sub-tabs the button is hidden, and the handler itself starts nothing.
    for (int i : {1, 2, 4, 5, 6, 7}) {
        podzakladka(i);
        EXPECT_FALSE(Zakladka<TTabFaktury>(*o).btnKorekta->isVisible()) << i;
        Zakladka<TTabFaktury>(*o).btnKorektaClick(Zakladka<TTabFaktury>(*o).btnKorekta);
        EXPECT_FALSE(k.isVisible()) << i;
    }
    EXPECT_TRUE(boxes->records().isEmpty()) << teksty().join(" | ").toStdString();
}

TEST_F(Akcje, AnInvoiceWhoseContractorIsGoneOpensNeitherCorrectiveEditor)
{
    wybierz(QStringLiteral("3/05/2024"));
    klik(Zakladka<TTabFaktury>(*o).btnKorekta);
    EXPECT_FALSE(Korekty(*o).FormaKorekty().isVisible());
    klik(Zakladka<TTabFaktury>(*o).btnNota);
    EXPECT_TRUE(!Korekty(*o).Nota() || !Korekty(*o).Nota()->isVisible());
    EXPECT_EQ(teksty(),
              QStringList({"Nie znaleziono faktury, sprzedawcy lub kontrahenta dla wybranej pozycji !",
                           "Nie znaleziono faktury, sprzedawcy lub kontrahenta dla wybranej noty !"}));
    // Nothing of the refused note was left pending.
    EXPECT_EQ(e()->Faktury_Noty->state(), k7::db::DataSetState::Browse);
}

TEST_F(Akcje, CorrectiveNoteIsCreatedOnceAndShownForTheSelectedInvoice)
{
    ASSERT_EQ(Korekty(*o).Nota(), nullptr);
    wybierz(QStringLiteral("1/05/2024"));
    klik(Zakladka<TTabFaktury>(*o).btnNota);
    TForm_Nota* pierwsza = Korekty(*o).Nota();
    ASSERT_NE(pierwsza, nullptr);
    EXPECT_TRUE(pierwsza->isVisible());
    EXPECT_FALSE(pierwsza->isModal());
    EXPECT_TRUE(pierwsza->nowa_nota);
    EXPECT_EQ(pierwsza->DB_Nr_faktury->text(), QStringLiteral("1/05/2024"));
    pierwsza->btnZamknijClick();
    EXPECT_FALSE(pierwsza->isVisible());

    wybierz(QStringLiteral("2/05/2024"));
    klik(Zakladka<TTabFaktury>(*o).btnNota);
    EXPECT_EQ(Korekty(*o).Nota(), pierwsza) << "kept for the next use";
    EXPECT_EQ(pierwsza->DB_Nr_faktury->text(), QStringLiteral("2/05/2024"));
}

TEST_F(Akcje, ModalDialogsOpenOnTheSelectedInvoice)
{
    wybierz(QStringLiteral("2/05/2024"));
    QString widziane;
    k7test::wDialogu<TDlg_Kasa>([&](TDlg_Kasa* d) {
        widziane = d->edtNumer->text();
        d->reject();
    });
    klik(Zakladka<TTabFaktury>(*o).btnKasa);
    EXPECT_EQ(widziane, QStringLiteral("2/05/2024"));

    widziane.clear();
    k7test::wDialogu<TForm_Wydanie>([&](TForm_Wydanie* d) {
        widziane = d->DB_Numer->text() + QLatin1Char('|') + d->DB_Firma->text();
        d->reject();
    });
    klik(Zakladka<TTabFaktury>(*o).btnWydanie);
    EXPECT_EQ(widziane, QStringLiteral("2/05/2024|INNY"));
    EXPECT_EQ(o->findChild<TForm_Wydanie*>(), nullptr) << "freed after it closed";

    widziane.clear();
    k7test::wDialogu<TDlg_Wezwanie>([&](TDlg_Wezwanie* d) {
        widziane = d->DBText3->text();
        d->reject();
    });
    klik(Zakladka<TTabFaktury>(*o).btnWezwanie);
    EXPECT_EQ(widziane, QStringLiteral("2/05/2024"));

    bool szukanie = false;
    k7test::wDialogu<TDlg_Find_Faktury>([&](TDlg_Find_Faktury* d) {
        szukanie = true;
        d->reject();
    });
    klik(Zakladka<TTabFaktury>(*o).btnZnajdzF);
    EXPECT_TRUE(szukanie);
    EXPECT_TRUE(boxes->records().isEmpty()) << teksty().join(" | ").toStdString();
}

TEST_F(Akcje, TheRegisterOpensOnTheCurrentMonthOnTheBasicAndPurchaseListsOnlyTitledForItsRegister)
{
    const QDate dzis = QDate::currentDate();
    const QDate pierwszy(dzis.year(), dzis.month(), 1),
        ostatni(dzis.year(), dzis.month(), dzis.daysInMonth());
    for (int i : {0, 5, 0}) {
        podzakladka(i);
        if (auto& dlg = Zakladka<TTabRejestry>(*o).Dlg_Rej_Sprzed) {
            // Whatever the dialog showed before.
            dlg->DTP_OdKiedy->setDate(QDate(2020, 1, 1));
            dlg->DTP_DoKiedy->setDate(QDate(2021, 1, 1));
        }
        QDate od, do_;
        QString tytul;
        k7test::wDialogu<TDlg_Rej_Sprzed>([&](TDlg_Rej_Sprzed* d) {
            od = d->DTP_OdKiedy->date();
            do_ = d->DTP_DoKiedy->date();
            tytul = d->windowTitle();
            d->reject();
        });
        klik(Zakladka<TTabFaktury>(*o).btnRejestr);
        EXPECT_EQ(od, pierwszy) << i;
        EXPECT_EQ(do_, ostatni) << i;
        // Titled for the register it builds.
        EXPECT_EQ(tytul, i == 5 ? QStringLiteral("Rejestr zakupów") : QStringLiteral("Rejestr sprzedaży"));
    }
    TDlg_Rej_Sprzed* kept = Zakladka<TTabRejestry>(*o).Dlg_Rej_Sprzed.get();
    podzakladka(3);
    EXPECT_FALSE(Zakladka<TTabFaktury>(*o).btnRejestr->isVisible());
    // would fail the test by blocking on a dialog nobody closes
    Zakladka<TTabRejestry>(*o).btnRejestrClick(Zakladka<TTabFaktury>(*o).btnRejestr);
    EXPECT_EQ(Zakladka<TTabRejestry>(*o).Dlg_Rej_Sprzed.get(), kept);
}

TEST_F(Akcje, AccountingNoteMenuOpensTheNewNoteOrTheArchive)
{
    klik(Zakladka<TTabFaktury>(*o).Panel7);
    ASSERT_TRUE(Zakladka<TTabFaktury>(*o).pop_nt->isVisible());
    const QList<QAction*> pozycje = Zakladka<TTabFaktury>(*o).pop_nt->actions();
    ASSERT_EQ(pozycje.size(), 2);
    EXPECT_EQ(pozycje[0]->text(), QStringLiteral("nowa"));
    EXPECT_EQ(pozycje[1]->text(), QStringLiteral("archiwum"));
    // The menu opens under its button.
    EXPECT_GE(Zakladka<TTabFaktury>(*o).pop_nt->y(),
              Zakladka<TTabFaktury>(*o)
                      .Panel7->mapToGlobal(QPoint(0, Zakladka<TTabFaktury>(*o).Panel7->height()))
                      .y() -
                  1);

    // "nowa" opens an empty note; what was typed in a note left unsaved does not come back.
    QString nowa;
    auto pusta = [&](Tnotaksg* d) {
        nowa = d->DBMemo1->toPlainText() + QLatin1Char('|') + d->ed_uznaje->text() + QLatin1Char('|') +
               d->ed_obciaza->text();
        d->DBMemo1->setPlainText(QStringLiteral("Obciążamy Państwa kwotą"));
        d->ed_uznaje->setText(QStringLiteral("12,50"));
        d->reject();
    };
    k7test::wDialogu<Tnotaksg>(pusta);
    QTest::mouseClick(Zakladka<TTabFaktury>(*o).pop_nt, Qt::LeftButton, {},
                      Zakladka<TTabFaktury>(*o).pop_nt->actionGeometry(pozycje[0]).center());
    EXPECT_EQ(nowa, QStringLiteral("|0,00|0,00"));
    Tnotaksg* kept = o->findChild<Tnotaksg*>();
    ASSERT_NE(kept, nullptr);

    klik(Zakladka<TTabFaktury>(*o).Panel7);
    bool archiwum = false;
    k7test::wDialogu<Tarch_nksg>([&](Tarch_nksg* d) {
        archiwum = true;
        d->reject();
    });
    QTest::mouseClick(Zakladka<TTabFaktury>(*o).pop_nt, Qt::LeftButton, {},
                      Zakladka<TTabFaktury>(*o).pop_nt->actionGeometry(pozycje[1]).center());
    EXPECT_TRUE(archiwum);
    ASSERT_NE(o->findChild<Tarch_nksg*>(), nullptr);

    nowa.clear();
    k7test::wDialogu<Tnotaksg>(pusta);
    klik(Zakladka<TTabFaktury>(*o).Panel7);
    QTest::mouseClick(Zakladka<TTabFaktury>(*o).pop_nt, Qt::LeftButton, {},
                      Zakladka<TTabFaktury>(*o).pop_nt->actionGeometry(pozycje[0]).center());
    EXPECT_EQ(nowa, QStringLiteral("|0,00|0,00"));
    EXPECT_EQ(o->findChild<Tnotaksg*>(), kept) << "kept for the next use";
}

TEST_F(Akcje, WithAnEmptyBasicListTheActionsRefuseAndOpenNothing)
{
    pustaLista();
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(Zakladka<TTabFaktury>(*o).btnKasa),
                               static_cast<QAbstractButton*>(Zakladka<TTabFaktury>(*o).btnWezwanie),
                               static_cast<QAbstractButton*>(Zakladka<TTabFaktury>(*o).btnKorekta),
                               static_cast<QAbstractButton*>(Zakladka<TTabFaktury>(*o).btnNota)}) {
        boxes->clear();
        // A dialog that opened would be found here and counted as a failure.
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog opened: " << w->metaObject()->className();
                w->close();
            }
        });
        klik(b);
        QCoreApplication::processEvents();
        EXPECT_EQ(teksty(), QStringList({"Proszę wybrać fakturę"})) << b->text().toStdString();
    }
    EXPECT_TRUE(!Korekty(*o).Korekta() || !Korekty(*o).Korekta()->isVisible());
    EXPECT_TRUE(!Korekty(*o).Nota() || !Korekty(*o).Nota()->isVisible());
}

TEST_F(Akcje, ClipboardLineHasTheSevenFieldsInTheirExactForm)
{
    exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY) VALUES ('Ś/PUSTA', 'ŻURAW')");
    exec("UPDATE FAKTURY SET NETTO = 99.6, WARTOSCVAT = 2.675, BRUTTO = -12.345 WHERE NR_FAKTURY = "
         "'3/05/2024'");
    e()->Faktury->refresh();
    Zakladka<TTabFaktury>(*o).SpeedButton46->click(); // the list reads the new row
    const struct
    {
        const char* nr;
        int precyzja;
        char separator;
        const char* wiersz;
    } przypadki[] = {
        {"1/05/2024", 2, ',', "1/05/2024   2024-05-02   ŻURAW   Łódź-Zakład   100,00   23,00   123,00"},
        {"1/05/2024", 2, '.', "1/05/2024   2024-05-02   ŻURAW   Łódź-Zakład   100.00   23.00   123.00"},
        // No thousand separator, rounded half away from zero.
        {"2/05/2024", 2, ',', "2/05/2024   2024-05-10   ŻURAW   INNY   1234567,89   283950,61   1518518,51"},
        {"2/05/2024", 4, ',', "2/05/2024   2024-05-10   ŻURAW   INNY   1234567,89   283950,61   1518518,51"},
        // Rounded to the precision first, then shown with two decimals.
        {"3/05/2024", 0, ',', "3/05/2024   2024-05-12   ŻURAW   BRAK   100,00   3,00   -12,00"},
        {"3/05/2024", 2, ',', "3/05/2024   2024-05-12   ŻURAW   BRAK   99,60   2,68   -12,35"},
        {"3/05/2024", 1, ',', "3/05/2024   2024-05-12   ŻURAW   BRAK   99,60   2,70   -12,30"},
        // Empty fields stay empty between their separators.
        {"Ś/PUSTA", 2, ',', "Ś/PUSTA      ŻURAW      0,00   0,00   0,00"},
    };
    QAction* kopiuj = Zakladka<TTabFaktury>(*o).PopupMenu1->actions().value(5);
    ASSERT_NE(kopiuj, nullptr);
    EXPECT_EQ(kopiuj->text(), QStringLiteral("Kopiuj dane do bufora pamięci"));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wiersz);
        wybierz(QString::fromUtf8(p.nr));
        Zakladka<TTabAdministracja>(*o).UstawPrecyzje(p.precyzja);
        k7::formats().decimalSeparator = QLatin1Char(p.separator);
        QGuiApplication::clipboard()->setText(QStringLiteral("poprzednia zawartość"));
        kopiuj->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(p.wiersz));
    }
    EXPECT_TRUE(boxes->records().isEmpty()) << teksty().join(" | ").toStdString();
}

// Another workstation deletes the invoice while this one stores its paid mark from the list's pane: that
// workstation holds the row until it commits, this one waits, then the box names the invoice, says the mark
// was not changed and the pane shows the mark as it was. Without the other workstation the tick is stored
// at once.
TEST_F(Akcje, ThePaidMarkOnThePaneIsStoredAtOnceAndAConflictNamesTheInvoice)
{
    k7::db::Connection inny(db->database());
    inny.open();
    const auto zaplacona = [&] {
        return inny.selectValue(
            QStringLiteral("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '1/05/2024'"));
    };
    k7::DataCheckBox* znacznik = Zakladka<TTabFaktury>(*o).DB_Zaplacona;
    const auto panel = [&] {
        return QStringList{Zakladka<TTabFaktury>(*o).edtWplacono->text(),
                           Zakladka<TTabFaktury>(*o).edtPozostalo->text()};
    };
    wybierz(QStringLiteral("1/05/2024"));
    ASSERT_FALSE(znacznik->isChecked());
    EXPECT_EQ(panel(), (QStringList{"0", "123"}));
    znacznik->click();
    EXPECT_EQ(zaplacona().toInt(), 0) << "stored at once, seen by another workstation";
    EXPECT_EQ(e()->L_Faktury->state(), k7::db::DataSetState::Browse);
    // The pane follows the mark at once, without choosing the row again.
    EXPECT_EQ(panel(), (QStringList{"123", "0"}));
    znacznik->click();
    EXPECT_EQ(panel(), (QStringList{"0", "123"}));
    znacznik->click();
    EXPECT_EQ(panel(), (QStringList{"123", "0"}));

    kliknijWCzasieUsuwania(inny,
                           {QStringLiteral("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/05/2024'"),
                            QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY = '1/05/2024'")},
                           znacznik);
    // The deletion is waited for under the row's lock, then told as what it is.
    EXPECT_EQ(teksty(), QStringList{QStringLiteral(
                            "Faktura 1/05/2024 już nie istnieje: została w międzyczasie usunięta na innym "
                            "stanowisku.\nNie zapisano: znacznik zapłaty faktury 1/05/2024.")});
    EXPECT_TRUE(zaplacona().isNull()) << "nothing written over the deletion";
    EXPECT_TRUE(znacznik->isChecked()) << "the pane shows the mark as it was";
    EXPECT_EQ(e()->L_Faktury->state(), k7::db::DataSetState::Browse);

    // Deleted there and committed before the tick: refused by name, and the mark stays as it was.
    wybierz(QStringLiteral("2/05/2024"));
    const bool bylo = znacznik->isChecked();
    inny.execSql(QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY = '2/05/2024'"));
    boxes->clear();
    znacznik->click();
    EXPECT_EQ(teksty(), QStringList{QStringLiteral(
                            "Faktura 2/05/2024 już nie istnieje: została w międzyczasie usunięta na innym "
                            "stanowisku.\nNie zapisano: znacznik zapłaty faktury 2/05/2024.")});
    EXPECT_EQ(znacznik->isChecked(), bylo);
    EXPECT_EQ(inny.selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = '2/05/2024'"))
                  .toInt(),
              0);
    EXPECT_EQ(e()->L_Faktury->state(), k7::db::DataSetState::Browse);
}

// The purchases' pane ticks its paid mark through the purchase's command as the sales pane does: stored at
// once and seen by another workstation, the list never left holding the row. A row left pending in the list
// is dropped, not posted, by "Odśwież" and by turning to another list. A purchase another workstation
// deletes while this one waits for its row is told by name, and nothing stores it again.
TEST_F(Akcje, ThePurchasesPaidMarkIsStoredByItsCommandAndNoListPostsIt)
{
    for (const char* nr : {"Z/1/2024", "Z/2/2024"})
        exec(
            "INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, "
            "DATA_WYST, DATA_PL, ZAPLACONA, WPLACONO, POZOSTALO, WALUTA, KURS) VALUES (:NR, 'ŻURAW', 'INNY', "
            "10, 2.3, 12.3, '2024-05-07', '2024-05-21', 1, 0, 12.3, 'zł', 1)",
            {{"NR", QString::fromUtf8(nr)}});
    k7::db::Connection inny(db->database());
    inny.open();
    const auto zaplacona = [&](const char* nr) {
        return inny.selectValue(QStringLiteral("SELECT ZAPLACONA FROM ZAKUPOWE WHERE NR_FAKTURY = :NR"),
                                {{QStringLiteral("NR"), QString::fromUtf8(nr)}});
    };
    podzakladka(5);
    k7::db::Query& lista = *e()->Q_Zakupowe;
    k7::DataCheckBox* znacznik = Zakladka<TTabFaktury>(*o).DBCheckBox1;
    ASSERT_TRUE(lista.locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("Z/1/2024")));
    // Beside a pane that states money, the list's amounts are money too.
    EXPECT_EQ(lista.fieldByName(QStringLiteral("WARTOSCVAT"))->displayText(), QStringLiteral("2,30"));
    ASSERT_FALSE(znacznik->isChecked());
    znacznik->click();
    EXPECT_EQ(zaplacona("Z/1/2024").toInt(), 0) << "stored at once, seen by another workstation";
    EXPECT_EQ(lista.state(), k7::db::DataSetState::Browse);
    EXPECT_EQ(lista.fieldByName(QStringLiteral("ZAPLACONA"))->asInteger(), 0);
    EXPECT_TRUE(znacznik->isChecked());
    znacznik->click();
    EXPECT_EQ(zaplacona("Z/1/2024").toInt(), 1);
    EXPECT_FALSE(znacznik->isChecked());
    EXPECT_TRUE(boxes->records().isEmpty()) << teksty().join(" | ").toStdString();

    // A row pending in the list: neither moving along, nor "Odśwież", nor turning to another list and back
    // stores it.
    const auto oczekujacy = [&] {
        ASSERT_TRUE(lista.locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("Z/1/2024")));
        lista.edit();
        lista.fieldByName(QStringLiteral("ZAPLACONA"))->setValue(0);
        lista.fieldByName(QStringLiteral("UWAGI"))->setValue(QStringLiteral("z listy"));
    };
    for (QToolButton* b : {Zakladka<TTabFaktury>(*o).SpeedButton29, Zakladka<TTabFaktury>(*o).SpeedButton31,
                           Zakladka<TTabFaktury>(*o).SpeedButton33}) {
        oczekujacy();
        b->click();
        EXPECT_EQ(lista.state(), k7::db::DataSetState::Browse);
    }
    oczekujacy();
    podzakladka(0);
    podzakladka(5);
    EXPECT_EQ(lista.state(), k7::db::DataSetState::Browse);
    EXPECT_EQ(zaplacona("Z/1/2024").toInt(), 1);
    EXPECT_TRUE(inny.selectValue(QStringLiteral("SELECT UWAGI FROM ZAKUPOWE WHERE NR_FAKTURY = 'Z/1/2024'"))
                    .isNull());

    // Deleted on another workstation while this one waits for the row.
    ASSERT_TRUE(lista.locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("Z/2/2024")));
    kliknijWCzasieUsuwania(inny, {QStringLiteral("DELETE FROM ZAKUPOWE WHERE NR_FAKTURY = 'Z/2/2024'")},
                           znacznik);
    EXPECT_EQ(teksty(),
              QStringList{QStringLiteral(
                  "Faktura zakupowa Z/2/2024 już nie istnieje: została w międzyczasie usunięta na "
                  "innym stanowisku.\nNie zapisano: znacznik zapłaty faktury zakupowej Z/2/2024.")});
    EXPECT_FALSE(znacznik->isChecked()) << "the pane shows the mark as it was";
    EXPECT_EQ(lista.state(), k7::db::DataSetState::Browse);
    // Read again and left: the purchase stays deleted.
    Zakladka<TTabFaktury>(*o).SpeedButton33->click();
    podzakladka(0);
    EXPECT_EQ(inny.selectValue(QStringLiteral("SELECT COUNT(*) FROM ZAKUPOWE WHERE NR_FAKTURY = 'Z/2/2024'"))
                  .toInt(),
              0);
    podzakladka(5);
    EXPECT_FALSE(lista.locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("Z/2/2024")));
}

// A list's row stays as the list read it while another workstation deletes its document and issues another
// under its number, committed before this one acts or while it waits for the row. "Usuń" and the paid tick on
// that row are refused with the box naming the number, and the document now under it keeps all it had: still
// stored, under its own identity, its paid mark as issued.
TEST_F(Akcje, AStaleRowsDeletionAndTickNeverActOnTheDocumentNowUnderItsNumber)
{
    struct Lista
    {
        int podzakladka;
        const char* tabela;
        const char* kolumna;
        const char* wstaw; // the document S/7 as the other workstation issues it
        k7::db::DataSet* lista;
        QAbstractButton* znacznik; // the pane's paid box, where the list has one
    };
    TTabFaktury& t = Zakladka<TTabFaktury>(*o);
    const Lista listy[] = {
        {0, "FAKTURY", "NR_FAKTURY",
         "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, ZAPLACONA, BRUTTO, "
         "POZOSTALO) VALUES ('S/7', 'ŻURAW', 'INNY', '2024-05-20', 1, 10, 10)",
         e()->L_Faktury, t.DB_Zaplacona},
        {1, "FAKTURY_PROFORMA", "NR_F_PROFORMA",
         "INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST) VALUES "
         "('S/7', "
         "'ŻURAW', 'INNY', '2024-05-20')",
         e()->Proforma, nullptr},
        {2, "FAKTURY_EXPO", "NR_F_EXPO",
         "INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST) VALUES ('S/7', "
         "'ŻURAW', 'INNY', '2024-05-20')",
         e()->Faktury_expo, nullptr},
        {3, "FAKTURY_ZAL", "NR_F_ZAL",
         "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, NETTO, BRUTTO) VALUES "
         "('S/7', 'ŻURAW', 'INNY', '2024-05-20', 10, 12.3)",
         e()->Faktury_zal, nullptr},
        {4, "FAKTURY_KORYG", "NR_F_KORYG",
         "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO, PRZYCZ_KOR, "
         "NR_FAKTURY) "
         "VALUES ('S/7', '2024-05-20', 0, 0, 0, 'Dane', '2/05/2024')",
         e()->Faktury_koryg, nullptr},
        {5, "ZAKUPOWE", "NR_FAKTURY",
         "INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, ZAPLACONA, BRUTTO, "
         "POZOSTALO) VALUES ('S/7', 'ŻURAW', 'INNY', '2024-05-20', 1, 10, 10)",
         e()->Q_Zakupowe, t.DBCheckBox1},
        {6, "FAKTURY_NOTY", "NR_NOTY",
         "INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST, TRESCPRZED, TRESCPO) VALUES ('S/7', "
         "'2/05/2024', '2024-05-20', 'było', 'jest')",
         e()->Faktury_Noty, nullptr},
        {7, "KP", "ID",
         "INSERT INTO KP (ID, FAKTURA, KWOTA, DATA, MIEJSCE) VALUES ('S/7', '2/05/2024', 10, '2024-05-20', "
         "'Kraków')",
         e()->Q_KP, nullptr},
    };
    k7::db::Connection inny(db->database());
    inny.open();
    const QString odmowa = QStringLiteral("Dokument nr S/7 został usunięty na innym stanowisku, a jego numer "
                                          "ma teraz inny dokument.\nNie zapisano: ");
    for (const Lista& l : listy) {
        SCOPED_TRACE(l.tabela);
        const QString tabela = QString::fromLatin1(l.tabela), kolumna = QString::fromLatin1(l.kolumna);
        const QString usun = QStringLiteral("DELETE FROM %1 WHERE %2 = 'S/7'").arg(tabela, kolumna);
        // The identity and paid mark of what is stored under S/7 now.
        const auto stan = [&] {
            return inny
                .selectValue(QStringLiteral("SELECT ID_DOKUMENTU || ':' || %1 FROM %2 WHERE %3 = 'S/7'")
                                 .arg(l.znacznik ? QStringLiteral("ZAPLACONA") : QStringLiteral("'-'"),
                                      tabela, kolumna))
                .toString();
        };
        // The list read again, its row of S/7 picked as a person picks it.
        const auto wybierzS7 = [&] {
            podzakladka(l.podzakladka);
            t.SpeedButton33Click(t.SpeedButton33);
            if (l.podzakladka == 0) {
                e()->Faktury->refresh(); // the table the list's row moves
                wybierz(QStringLiteral("S/7"));
            } else
                ASSERT_TRUE(l.lista->locate(kolumna, QStringLiteral("S/7")));
        };
        const auto usunWiersz = [&] { t.btnNav05Click(t.btnNav05); };
        inny.execSql(QString::fromUtf8(l.wstaw));
        wybierzS7();
        // Deleted and issued again there before this one acts.
        inny.execSql(usun);
        inny.execSql(QString::fromUtf8(l.wstaw));
        const QString nowy = stan();
        boxes->clear();
        // The documents' lists tell it before their question; a receipt and a note are asked for first.
        const bool pytanie = l.podzakladka >= 6;
        if (pytanie)
            boxes->answer(k7::MessageButton::Yes);
        usunWiersz();
        ASSERT_EQ(teksty().size(), pytanie ? 2 : 1) << teksty().join(" | ").toStdString();
        EXPECT_TRUE(teksty().last().startsWith(odmowa)) << teksty().last().toStdString();
        EXPECT_EQ(stan(), nowy);
        if (l.znacznik) {
            boxes->clear();
            l.znacznik->click();
            ASSERT_EQ(teksty().size(), 1) << teksty().join(" | ").toStdString();
            EXPECT_TRUE(teksty()[0].startsWith(odmowa)) << teksty()[0].toStdString();
            EXPECT_EQ(stan(), nowy);
        }
        // Deleted and issued again there while this one waits for the row, after "Tak" to the question.
        std::vector<QAbstractButton*> przyciski{t.btnNav05};
        if (l.znacznik)
            przyciski.push_back(l.znacznik);
        for (QAbstractButton* b : przyciski) {
            wybierzS7();
            if (b == t.btnNav05)
                boxes->answer(k7::MessageButton::Yes);
            inny.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
            inny.execSql(usun);
            inny.execSql(QString::fromUtf8(l.wstaw));
            std::thread konczy([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                inny.commit();
            });
            boxes->clear();
            if (b == t.btnNav05)
                usunWiersz();
            else
                b->click();
            konczy.join();
            ASSERT_FALSE(teksty().isEmpty());
            EXPECT_TRUE(teksty().last().startsWith(odmowa)) << teksty().join(" | ").toStdString();
            EXPECT_EQ(stan().section(':', 1), nowy.section(':', 1)) << "as issued";
            EXPECT_NE(stan().section(':', 0, 0), nowy.section(':', 0, 0)) << "the document issued meanwhile";
        }
    }
    // What this workstation deleted itself is not blamed on another one.
    podzakladka(0);
    t.SpeedButton33Click(t.SpeedButton33);
    wybierz(QStringLiteral("S/7"));
    const std::optional<qint64> usuniety = TozsamoscWiersza(*e()->L_Faktury);
    boxes->answer(k7::MessageButton::Yes);
    t.btnNav05Click(t.btnNav05);
    inny.execSql(QString::fromUtf8(listy[0].wstaw));
    try {
        ZapiszZnacznikZaplaty(*db, {QStringLiteral("S/7"), usuniety}, QVariant(0), QString());
        ADD_FAILURE() << "the mark was stored on the invoice issued under the number";
    } catch (const OdmowaZapisu& o) {
        EXPECT_EQ(o.tekst,
                  QStringLiteral("Dokument nr S/7 został usunięty, a jego numer ma teraz inny dokument.\n"
                                 "Nie zapisano: znacznik zapłaty faktury S/7. Zacznij od nowa od "
                                 "właściwego dokumentu."));
    }
}

} // namespace
