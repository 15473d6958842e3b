// The reference tabs on a real main window and real databases: a new user's first invoice, identifier
// rules, re-pointing a renamed party, hide versus delete, restore, type-ahead, order, search, groups and the
// goods editor.

#include "editor/TabWystaw.h"
#include "shell/Administracja.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "data/KodyPocztowe.h"
#include "modalne.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/system/Launcher.h"
#include "platform/widgets/DateEdit.h"
#include "printouts/ElementyWydruku.h"
#include "reference/Dlg_Find.h"
#include "reference/Dlg_Przywroc.h"
#include "reference/Grupy.h"
#include "reference/TabKartoteki.h"
#include "reference/n_kontr.h"
#include "reference/ufrDodajTowar.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using k7test::wDialogu;

namespace {

// Fixture for the tests on the shown main window, whose okno, boxes and folder it inherits. A
// typical test writes rows by SQL, calls odswiez(), hands wDialogu a function that works the next
// dialog, clicks the button that opens it, and then checks the messages in boxes and the rows in
// the database. The function must be set before the click, because the click returns only after
// the dialog has closed.
class Kartoteki : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base's SetUp leaves only that function, so its failure has to
        // be asked for before boxes is used.
        oknotest::PokazaneOkno::SetUp();
        if (HasFatalFailure())
            return;
        // Messages shown while the window opened are dropped, because many tests compare the whole
        // list of texts.
        boxes->clear();
    }
    // The three accessors read okno at each call, so they follow it when a test replaces the
    // window; a reference kept from before the change would dangle.
    TForm_MainFaktury* w() const { return okno; }
    TTabKartoteki& tab() const { return Zakladka<TTabKartoteki>(*okno); }
    TForm_Engine_FireBird* e() const { return okno->Engine; }
    // Values go in as named parameters, so an identifier with an apostrophe needs no quoting. The
    // statement runs on the engine's DB, while document items in POZYCJE live in DB2 and the
    // postal codes in DB3.
    void exec(const QString& sql, const QVariantMap& p = {}) { e()->DB->execSql(sql, p); }
    // Reads a single value. The callers take an invalid or null result to mean that no such row
    // exists.
    QVariant wartosc(const QString& sql, const QVariantMap& p = {}) { return e()->DB->selectValue(sql, p); }
    // The lengths of a table's text columns, as the catalogue gives them.
    QStringList dlugosciKolumn(const char* tabela, std::initializer_list<const char*> kolumny)
    {
        QStringList d;
        // The column is dereferenced without a test, so the names must exist in the table. The
        // lengths come back in the order of the names, and callers must collect their own
        // measurements in that same order.
        for (const char* k : kolumny)
            d << QString::number(e()->DB->tableInfo(QLatin1String(tabela)).column(QLatin1String(k))->length);
        return d;
    }
    // A null or missing value reads as 0 here, so a column value of 0 cannot be told from no row;
    // COUNT(*) has no such doubt.
    int ile(const QString& sql) { return wartosc(sql).toInt(); }
    // The tables and lists read again after rows were written behind them.
    void odswiez()
    {
        // Rows inserted by SQL are unknown to datasets that are already open. The base tables are
        // read again first, then the three sorted lists below.
        for (k7::db::DataSet* d : std::initializer_list<k7::db::DataSet*>{
                 e()->Sprzedawcy, e()->Kontrahenci, e()->Towary, e()->GrupyK, e()->GrupyT})
            d->refresh();
        // The keys also fix a known order by identifier. Tests that address goods by record number
        // or compare grid rows with an array depend on it.
        tab().SortujKontrahentow(QStringLiteral(" lower( ident ) "));
        tab().SortujSprzedawcow(QStringLiteral("ident"));
        tab().SortujTowary(QStringLiteral(" lower(ident) "));
    }
    void kontrahent(const QString& ident, const QString& firma = QString(), int usuniety = 0)
    {
        // A plain INSERT passes by the editor's checks, so a test can create names and states
        // directly; USUNIETY 1 makes a hidden contractor.
        exec(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY) VALUES (:I, :F, :U)"),
             {{"I", ident}, {"F", firma}, {"U", usuniety}});
    }
};

QString PlikKodow(const k7test::ProgramFolder& f)
{
    // The postal codes have a database file of their own, in the test's folder.
    return f.filePath(QStringLiteral("KODY.fdb"));
}

// ================================================================= a new user's first invoice

TEST_F(Kartoteki, NewUserAddsSellerContractorGoodsAndSavesAnInvoice)
{
    // The postal codes this test knows, loaded from a list as a user loads it.
    okno->Engine->DB3->close();
    {
        // The list is loaded through a separate connection. The block closes and destroys it
        // before any dialog looks a code up.
        k7::db::Connection kody(PlikKodow(folder));
        kody.open();
        // The heading line is not counted, so three rows are added. The code 00-950 stands there
        // twice with different towns, which the contractor's card needs further down.
        const WynikWczytaniaKodow w = WczytajKody(
            kody, "KOD;MIEJSCOWOSC\n31-042;Kraków\n00-950;Warszawa\n00-950;Warszawa Śródmieście\n");
        ASSERT_EQ(w.dodane, 3) << w.bledy.join('\n').toStdString();
        kody.close();
    }
    // Twice as wide as the preferred 200x100, so the test can tell whether the stored logo was
    // scaled.
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(folder.filePath(QStringLiteral("logo.bmp"))));

    // The seller, with a logo.
    w()->PageControl1->setCurrentIndex(2);
    // The file choice is queued before the dialog exists; the click on SpeedButton5 inside the
    // card takes it.
    boxes->answerPath(folder.filePath(QStringLiteral("logo.bmp")));
    wDialogu<QDialog>([](QDialog* dlg) {
        // ASSERT_NE returns from this function only, not from the test, so the statements after
        // the click below run even when the cast fails.
        auto* d = dynamic_cast<Tn_kontr1*>(dlg);
        ASSERT_NE(d, nullptr);
        d->DB_Ident->setText(QStringLiteral("MOJA FIRMA"));
        d->DB_Firma->setPlainText(QStringLiteral("Zakład Usług Różnych Sp. z o.o."));
        // Leaving a field; Enter would save the seller.
        d->DB_Kod->setText(QStringLiteral("31-042"));
        // setText does not emit editingFinished, so the signal is sent by hand to run the town
        // lookup that leaving the box would start.
        emit d->DB_Kod->editingFinished();
        EXPECT_EQ(d->DB_Miejsc->currentText(), QStringLiteral("Kraków"));
        d->DB_NIP->setText(QStringLiteral("123-456-32-18"));
        emit d->DB_NIP->editingFinished();
        // A seller is refused without a numbering, so the first one is chosen here.
        d->DBLookupComboBox1->setCurrentIndex(0);
        d->SpeedButton5->click();
        EXPECT_TRUE(d->dbimgLogo->isVisible());
        // 400×100 fills the room's width.
        EXPECT_EQ(d->dbimgLogo->width(), d->gbLogo->width() - 8);
        d->btnPrzywroc->click();
        // A refused save leaves the modal card open. It has to be closed here, or the click that
        // opened it would not return and the test would hang; hence a non-fatal failure followed
        // by reject().
        if (d->isVisible()) {
            ADD_FAILURE() << "the seller was not saved";
            d->reject();
        }
    });
    tab().pnDodajSprzedawce->click();
    // The hint about the picture format is the only message: the tax number typed with dashes is
    // valid, since its weighted sum 118 leaves 8 modulo 11, the last digit.
    EXPECT_EQ(
        boxes->texts(),
        QStringList{"Preferowane rozszerzenie pliku to *.bmp.\n preferowany rozmiar: 200x100 pikseli."});
    EXPECT_EQ(wartosc("SELECT MIEJSCOWOSC FROM SPRZEDAWCY WHERE IDENT = 'MOJA FIRMA'").toString(),
              QStringLiteral("Kraków"));
    const QImage zapisane =
        QImage::fromData(wartosc("SELECT LOGO FROM SPRZEDAWCY WHERE IDENT = 'MOJA FIRMA'").toByteArray());
    // The hint names a preferred size, but the picture is stored in its own 400x100.
    EXPECT_EQ(zapisane.size(), QSize(400, 100));
    // The list stands on the seller just added. The loading into the document further down relies
    // on that, as no row is located there.
    EXPECT_EQ(e()->L_Sprzedawcy->fieldByName(QStringLiteral("IDENT"))->asString(),
              QStringLiteral("MOJA FIRMA"));
    // Cleared so that the contractor's part compares only its own messages.
    boxes->clear();

    // The contractor: a wrong NIP is pointed out, the right one passes, the town comes from the code.
    w()->PageControl1->setCurrentIndex(3);
    wDialogu<Tn_kontr>([](Tn_kontr* d) {
        d->DB_Ident->setText(QStringLiteral("Klient"));
        d->DB_Firma->setPlainText(QStringLiteral("Hurtownia Żółw"));
        d->DB_NIP->setText(QStringLiteral("1234563217"));
        // The weighted sum of the first nine digits leaves 8 and the last digit is 7, so Enter
        // brings the warning. The corrected number below, with prefix and blank, must add none.
        QTest::keyClick(d->DB_NIP, Qt::Key_Return);
        d->DB_NIP->setText(QStringLiteral("PL 1234563218"));
        QTest::keyClick(d->DB_NIP, Qt::Key_Return);
        d->DB_Kod->setText(QStringLiteral("00-950"));
        QTest::keyClick(d->DB_Kod, Qt::Key_Return);
        // Both towns of 00-950 are offered and the first one is taken as the text, so the user can
        // still pick the other.
        EXPECT_EQ(d->DB_Miejsc->count(), 2);
        EXPECT_EQ(d->DB_Miejsc->currentText(), QStringLiteral("Warszawa"));
        // On a new card the payment-term box is disabled until its check box is ticked, so the
        // order of these two steps matters.
        d->chkTermin->click();
        d->CB_TerminPl->setCurrentIndex(d->CB_TerminPl->findText(QStringLiteral("14 dni")));
        // In both party editors this button saves the card and closes it when the save succeeds.
        d->btnPrzywroc->click();
        if (d->isVisible()) {
            ADD_FAILURE() << "the contractor was not saved";
            d->reject();
        }
    });
    tab().pnDodajKontrahenta->click();
    // One text for two Enters and a save: the wrong number was pointed out once, and the corrected
    // one passed in silence both times.
    EXPECT_EQ(boxes->texts(), QStringList{"Numer NIP nie jest poprawny!"});
    // In SQL a null part makes the whole joined text null, so this one comparison also shows that
    // none of the three columns was left null.
    EXPECT_EQ(
        wartosc(
            "SELECT MIEJSCOWOSC || '|' || TERMIN || '|' || USUNIETY FROM KONTRAHENCI WHERE IDENT = 'Klient'")
            .toString(),
        QStringLiteral("Warszawa|14 dni|0"));
    EXPECT_EQ(e()->L_Kontrahenci->fieldByName(QStringLiteral("IDENT"))->asString(), QStringLiteral("Klient"));

    // Three goods.
    w()->PageControl1->setCurrentIndex(4);
    struct T
    {
        // Texts exactly as typed into the card: the price with a decimal comma, the rate without a
        // percent sign.
        const char* ident;
        const char* nazwa;
        const char* netto;
        const char* vat;
    };
    for (const T& t : {T{"USL", "Usługa montażu", "100", "23"}, T{"SRUBA", "Śruba M8", "0,35", "8"},
                       T{"KSIAZKA", "Książka", "40", "5"}}) {
        // The row is captured by copy, so the function does not depend on the loop variable.
        wDialogu<TfrDodajTowar>([t](TfrDodajTowar* d) {
            d->edtIdent->setText(QString::fromUtf8(t.ident));
            d->edtNazwaTowaruUslugi->setPlainText(QString::fromUtf8(t.nazwa));
            d->edtMiara->setText(QStringLiteral("szt."));
            // The rate box is editable. setEditText types the rate instead of choosing an entry.
            d->cbbStawkaVat->setEditText(QString::fromUtf8(t.vat));
            d->edtNetto->setText(QString::fromUtf8(t.netto));
            QTest::keyClick(d->edtNetto, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << "Enter in the price only computes the gross price";
            d->pnlbtnOk->click();
            if (d->isVisible()) {
                ADD_FAILURE() << t.ident << " was not saved";
                d->reject();
            }
        });
        tab().pnDodajTowar->click();
    }
    EXPECT_EQ(ile("SELECT COUNT(*) FROM TOWARY"), 3);
    EXPECT_DOUBLE_EQ(wartosc("SELECT BRUTTO FROM TOWARY WHERE IDENT = 'USL'").toDouble(), 123);
    // 0,35 at 8% is 0,378, which is stored rounded to 0,38.
    EXPECT_DOUBLE_EQ(wartosc("SELECT BRUTTO FROM TOWARY WHERE IDENT = 'SRUBA'").toDouble(), 0.38);
    // The goods editor keeps the last unit and rate in the settings.
    EXPECT_EQ(oknotest::ustawienia(folder).readString("Towary", "StawkaVAT", QString()), QStringLiteral("5"));

    // Into the document: the seller, the contractor and all three goods selected in the grid.
    w()->PageControl1->setCurrentIndex(2);
    tab().btnWczytaj->click();
    // The page numbers used throughout: 0 is the invoice editor, 2 the sellers, 3 the contractors
    // and 4 the goods.
    w()->PageControl1->setCurrentIndex(3);
    tab().pnWczytajKontrahenta->click();
    w()->PageControl1->setCurrentIndex(4);
    TDBGrid* g = tab().SiatkaTowarow();
    e()->L_Towary->first();
    g->setCurrentRowSelected(true);
    e()->L_Towary->next();
    g->setCurrentRowSelected(true);
    // The third row is only made current, not marked. All three must still arrive in the document,
    // which shows that the current row counts along with the marked ones.
    e()->L_Towary->next();
    tab().btnDoFaktury->click();
    w()->PageControl1->setCurrentIndex(0);
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->currentText(), QStringLiteral("MOJA FIRMA"));
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->currentText(), QStringLiteral("Klient"));
    // The term comes from the contractor's card, so loading the party brings its payment defaults
    // as well as its name.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_TerminPl->currentText(), QStringLiteral("14 dni"));
    const QString numer = Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text();
    // The number is proposed by the program and not typed here. Without one the save below would
    // prove nothing, so the test stops.
    ASSERT_FALSE(numer.isEmpty());
    boxes->clear();
    Zakladka<TTabWystaw>(*w()).btnZapiszClick(nullptr);
    // If the invoice is missing, the messages shown during the save are printed with the failure.
    EXPECT_EQ(ile("SELECT COUNT(*) FROM FAKTURY"), 1) << boxes->texts().join(" / ").toStdString();
    EXPECT_EQ(wartosc("SELECT ID_SPRZEDAWCY || '|' || ID_KONTRAHENTA FROM FAKTURY").toString(),
              QStringLiteral("MOJA FIRMA|Klient"));
    EXPECT_EQ(ile("SELECT COUNT(*) FROM WYST_POZYCJE"), 3);
    // 100 + 0,35 + 40 net; 123 + 0,38 + 42 gross.
    EXPECT_NEAR(wartosc("SELECT NETTO FROM FAKTURY").toDouble(), 140.35, 0.001);
    // The tolerance is tight enough to tell rounded lines from exact ones: with 0,378 in place of
    // 0,38 the sum would be 165,378, which is 0,002 off and fails.
    EXPECT_NEAR(wartosc("SELECT BRUTTO FROM FAKTURY").toDouble(), 165.38, 0.001);
}

// ================================================================= identifiers

TEST_F(Kartoteki, TabLeavesFirmaAndAPngLogoIsStoredAsABitmap)
{
    // A logo with a see-through border, as PNG logos usually come.
    QImage png(200, 100, QImage::Format_ARGB32);
    // Only the rectangle x 20 to 179, y 20 to 79 is opaque, so of the pixels checked later (5,5)
    // lies in the see-through border and (100,50) in the red.
    png.fill(Qt::transparent);
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 180; ++x)
            png.setPixelColor(x, y, Qt::darkRed);
    ASSERT_TRUE(png.save(folder.filePath(QStringLiteral("logo.png"))));

    w()->PageControl1->setCurrentIndex(2);
    boxes->answerPath(folder.filePath(QStringLiteral("logo.png")));
    wDialogu<QDialog>([](QDialog* dlg) {
        auto* d = dynamic_cast<Tn_kontr1*>(dlg);
        ASSERT_NE(d, nullptr);
        d->DB_Ident->setText(QStringLiteral("PNG"));
        // Typed as a person does: the name, Tab, the street. Nothing lands in the name but the name.
        d->DB_Firma->setFocus();
        QTest::keyClicks(d->DB_Firma, QStringLiteral("Szklarz"));
        // A QPlainTextEdit by default takes Tab as text, so the name would end with a tab
        // character unless the card makes Tab move the focus.
        QTest::keyClick(d->DB_Firma, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), d->DB_Firma);
        EXPECT_EQ(d->DB_Firma->toPlainText(), QStringLiteral("Szklarz"));
        // Ctrl+Tab still types a tab where one is wanted.
        QTest::keyClick(d->DB_Firma, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(d->DB_Firma->toPlainText(), QStringLiteral("Szklarz\t"));
        d->DB_Firma->setPlainText(QStringLiteral("Zakład Szklarski"));
        d->DBLookupComboBox1->setCurrentIndex(0);
        d->SpeedButton5->click();
        EXPECT_TRUE(d->dbimgLogo->isVisible());
        d->btnPrzywroc->click();
        if (d->isVisible()) {
            ADD_FAILURE() << "the seller was not saved";
            d->reject();
        }
    });
    tab().pnDodajSprzedawce->click();
    // The picture dialog offers PNG and starts in the user's pictures folder.
    const auto wybory = boxes->records();
    // records() holds the file dialogs as well as the message boxes, so the record is sought by
    // its kind.
    const auto plik = std::find_if(wybory.begin(), wybory.end(), [](const k7::MessageRecord& r) {
        return r.kind == k7::MessageRecord::Kind::OpenFile;
    });
    // Fatal, because the iterator is dereferenced right below.
    ASSERT_NE(plik, wybory.end());
    EXPECT_TRUE(plik->filter.contains(QStringLiteral("*.png"))) << plik->filter.toStdString();
    EXPECT_EQ(plik->text, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    const QByteArray bajty = wartosc("SELECT LOGO FROM SPRZEDAWCY WHERE IDENT = 'PNG'").toByteArray();
    // Bitmap files begin with the letters BM, so this shows that the PNG was converted and not
    // stored as it came.
    EXPECT_TRUE(bajty.startsWith("BM")) << "stored as the bitmap the printouts read";
    const QImage zapisane = QImage::fromData(bajty);
    EXPECT_EQ(zapisane.size(), QSize(200, 100));
    // Qt::transparent is black with alpha 0. If the alpha were just dropped in the conversion, the
    // border would come out black.
    EXPECT_EQ(zapisane.pixelColor(5, 5), QColor(Qt::white)) << "the see-through border lies on white paper";
    EXPECT_EQ(zapisane.pixelColor(100, 50), QColor(Qt::darkRed));
    EXPECT_EQ(wartosc("SELECT FIRMA FROM SPRZEDAWCY WHERE IDENT = 'PNG'").toString(),
              QStringLiteral("Zakład Szklarski"));
}

// The seller's ID-card date, kept as text: a date typed as Polish users write it is stored as "yyyy-MM-dd";
// an impossible one is refused by the field's name when the card is saved, and nothing is stored.
TEST_F(Kartoteki, TheIdCardDateIsStoredAsADateOrRefused)
{
    // Each pair is the typed text and the stored one; nullptr marks a date that must be refused.
    // Both the Polish and the ISO order are tried, with a good date and with 31 February.
    const std::pair<const char*, const char*> przypadki[] = {{"18.11.2026", "2026-11-18"},
                                                             {"2001-07-15", "2001-07-15"},
                                                             {"31.02.2020", nullptr},
                                                             {"2020-02-31", nullptr}};
    w()->PageControl1->setCurrentIndex(2);
    int n = 0;
    for (const auto& [wpisane, zapisane] : przypadki) {
        // A new identifier for each case, since a repeated one would be refused for a reason of
        // its own.
        const QString ident = QStringLiteral("SPRZ%1").arg(++n);
        boxes->clear();
        wDialogu<QDialog>([&](QDialog* dlg) {
            auto* d = dynamic_cast<Tn_kontr1*>(dlg);
            ASSERT_NE(d, nullptr);
            d->DB_Ident->setText(ident);
            d->DB_Firma->setPlainText(QStringLiteral("Firma"));
            d->DBLookupComboBox1->setCurrentIndex(0);
            // Typed key by key, because a plain setText would pass by whatever the box does with
            // keystrokes.
            QTest::keyClicks(d->DBEdit4, QString::fromLatin1(wpisane));
            d->btnPrzywroc->click();
            EXPECT_EQ(d->isVisible(), zapisane == nullptr) << wpisane;
            // Closing the refused card asks before dropping what was typed: dropped.
            if (d->isVisible()) {
                // The answer must be queued before reject(), which asks the question at once.
                boxes->answer(k7::MessageButton::No);
                d->reject();
            }
        });
        tab().pnDodajSprzedawce->click();
        const QVariant w =
            wartosc(QStringLiteral("SELECT DOWOD_DATA FROM SPRZEDAWCY WHERE IDENT = :I"), {{"I", ident}});
        if (zapisane) {
            EXPECT_EQ(w.toString(), QString::fromLatin1(zapisane)) << wpisane;
            EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
        } else {
            // With no row the value may be either invalid or null; both mean that nothing was
            // stored.
            EXPECT_FALSE(w.isValid() && !w.isNull()) << wpisane;
            ASSERT_FALSE(boxes->texts().isEmpty());
            // The refusal comes before the question about unsaved changes, so it is the first
            // text. The expected wording is built by DateEdit itself, with the field's label.
            EXPECT_EQ(boxes->texts().first(),
                      k7::DateEdit::refusalText(QStringLiteral("Data"), QString::fromLatin1(wpisane)));
        }
    }
}

// As the tax number is, an impossible ID-card date is refused at once when the box is left, not only at
// "OK"; the text stays selected for correction. A good date left is written as kept, without a word.
TEST_F(Kartoteki, AnImpossibleIdCardDateIsRefusedWhenTheBoxIsLeft)
{
    w()->PageControl1->setCurrentIndex(2);
    // 29 February is tried in 2021, which is no leap year, and in 2024, which is one. The good
    // date must also be rewritten in the box as 2024-02-29.
    const std::pair<const char*, const char*> przypadki[] = {
        {"31.02.2020", nullptr}, {"29.02.2021", nullptr}, {"29.02.2024", "2024-02-29"}};
    for (const auto& [wpisane, zapisane] : przypadki) {
        SCOPED_TRACE(wpisane);
        boxes->clear();
        // The box's state is copied out while the card is open, because the checks follow after it
        // has closed.
        QString wBoksie;
        bool fokusWBoksie = false;
        wDialogu<QDialog>([&](QDialog* dlg) {
            auto* d = dynamic_cast<Tn_kontr1*>(dlg);
            ASSERT_NE(d, nullptr);
            d->activateWindow();
            // Focus is given only in an active window. Without this wait, hasFocus() could be
            // false for a reason that has nothing to do with the date.
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            d->DBEdit4->setFocus();
            QTest::keyClicks(d->DBEdit4, QString::fromLatin1(wpisane));
            QTest::keyClick(d->DBEdit4, Qt::Key_Tab);
            wBoksie = d->DBEdit4->text();
            fokusWBoksie = d->DBEdit4->hasFocus();
            boxes->answer(k7::MessageButton::No);
            d->reject();
        });
        tab().pnDodajSprzedawce->click();
        if (zapisane) {
            EXPECT_EQ(wBoksie, QString::fromLatin1(zapisane));
            // The question on closing is the first text, so the good date drew no message before
            // it.
            EXPECT_EQ(boxes->texts().value(0), QStringLiteral("Zapisać zmiany w dokumencie?"));
        } else {
            EXPECT_EQ(wBoksie, QString::fromLatin1(wpisane));
            // Tab would have moved on, so the focus still being here shows that the refusal
            // brought the user back to the box.
            EXPECT_TRUE(fokusWBoksie);
            EXPECT_EQ(boxes->texts().value(0).toStdString(),
                      k7::DateEdit::refusalText(QStringLiteral("Data"), QString::fromLatin1(wpisane))
                          .toStdString());
        }
    }
}

// The goods card takes only a rate of the program's list: any other text is refused by the field's name at
// "OK", stays in the box as typed, and nothing is stored (a rate read as 0 would store a gross equal to the
// net). A rate of the list is stored with the gross it gives.
TEST_F(Kartoteki, TheGoodsRateIsOneOfTheProgramsRates)
{
    w()->PageControl1->setCurrentIndex(4);
    struct P
    {
        const char* stawka;
        const char* brutto; // stored gross of a net 100; none: refused
    };
    // "22" is a number but not a rate of the list, and "5%" fails because of its sign. " 8 "
    // passes because blanks around it are dropped: 100 net gives 108 gross. "zw." adds no tax, so
    // gross equals net.
    const P przypadki[] = {{"pięć", nullptr}, {"22", nullptr}, {"5%", nullptr},
                           {"5", "105"},      {"zw.", "100"},  {" 8 ", "108"}};
    int n = 0;
    for (const P& p : przypadki) {
        SCOPED_TRACE(p.stawka);
        const QString ident = QStringLiteral("V%1").arg(++n);
        const QString stawka = QString::fromUtf8(p.stawka);
        boxes->clear();
        wDialogu<TfrDodajTowar>([&](TfrDodajTowar* d) {
            d->edtIdent->setText(ident);
            d->cbbStawkaVat->setEditText(stawka);
            d->edtNetto->setText(QStringLiteral("100"));
            // No Enter is pressed in the price box, so the stored gross has to be computed by the
            // save itself.
            d->pnlbtnOk->click();
            EXPECT_EQ(d->isVisible(), p.brutto == nullptr);
            if (d->isVisible()) {
                EXPECT_EQ(d->cbbStawkaVat->currentText(), stawka) << "kept whole for correction";
                // Queued before the cancel button is clicked, since the typed card makes it ask
                // about saving.
                boxes->answer(k7::MessageButton::No);
                d->pnlbtnAnuluj->click();
            }
        });
        tab().pnDodajTowar->click();
        const QVariant brutto = wartosc("SELECT BRUTTO FROM TOWARY WHERE IDENT = :I", {{"I", ident}});
        if (p.brutto) {
            EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
            EXPECT_DOUBLE_EQ(brutto.toDouble(), QString::fromLatin1(p.brutto).toDouble());
        } else {
            EXPECT_FALSE(brutto.isValid() && !brutto.isNull());
            ASSERT_FALSE(boxes->texts().isEmpty());
            EXPECT_EQ(boxes->texts().first().toStdString(),
                      QStringLiteral("Pole \"Stawka VAT\": \"%1\" nie jest stawką VAT.\nProszę wybrać jedną "
                                     "ze stawek: 0, 5, 7, 8, 23, zw., nd., np.")
                          .arg(stawka.trimmed())
                          .toStdString());
        }
    }
}

// Checks the text shown, not the number stored. The prices are written by SQL, so no rounding by
// the editor helps: 147.6 must appear as "147,60" and 120 as "120,00".
TEST_F(Kartoteki, GoodsPricesShowTwoDecimals)
{
    exec(QStringLiteral(
        "INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO) VALUES ('K', 'Kabel', 120, '23', "
        "147.6)"));
    odswiez();
    w()->PageControl1->setCurrentIndex(4);
    ASSERT_TRUE(e()->L_Towary->locate(QStringLiteral("IDENT"), QStringLiteral("K")));
    EXPECT_EQ(e()->L_Towary->fieldByName(QStringLiteral("BRUTTO"))->displayText(), QStringLiteral("147,60"));
    EXPECT_EQ(e()->L_Towary->fieldByName(QStringLiteral("NETTO"))->displayText(), QStringLiteral("120,00"));
}

// Three saves are tried in one open card. An empty identifier and an exact duplicate each bring a
// message and leave the card open; the third differs from the existing one only in case, so it is
// taken as a new contractor and closes the card.
TEST_F(Kartoteki, ContractorIdentifierRules)
{
    kontrahent(QStringLiteral("ABC"), QStringLiteral("Alfa"));
    odswiez();
    // Empty, then an existing one (exact), then one differing only in case passes.
    wDialogu<Tn_kontr>([this](Tn_kontr* d) {
        d->btnPrzywroc->click();
        d->DB_Ident->setText(QStringLiteral("ABC"));
        d->btnPrzywroc->click();
        EXPECT_TRUE(d->isVisible());
        // The refused identifier is left selected, so the next keystroke replaces it.
        EXPECT_EQ(d->DB_Ident->selectedText(), QStringLiteral("ABC"));
        d->DB_Ident->setText(QStringLiteral("abc"));
        d->btnPrzywroc->click();
        EXPECT_FALSE(d->isVisible());
        if (d->isVisible())
            d->reject();
    });
    tab().pnDodajKontrahenta->click();
    EXPECT_EQ(boxes->texts(),
              (QStringList{"Pole 'Identyfikator' nie może być puste!",
                           "Kontrahent o takim identyfikatorze już istnieje!\nProszę wprowadzić inny "
                           "identyfikator."}));
    // ABC and abc stand side by side as two contractors.
    EXPECT_EQ(ile("SELECT COUNT(*) FROM KONTRAHENCI"), 2);
}

// The first card opens a contractor with all four defaults set and is cancelled; the second is a
// new card, which must show none of them. The order matters: values left over from the first card
// are what this test looks for.
TEST_F(Kartoteki, ANewContractorStartsWithoutTheDefaultsOfTheOneEditedBefore)
{
    exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, USUNIETY, FORMA, TERMIN, RODZAJ, WALUTA) VALUES ('EURO', "
         "'Euro GmbH', 0, 'przelewem', '30 dni', 'faktura unijna', 'EUR')");
    odswiez();
    ASSERT_TRUE(e()->Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("EURO")));
    wDialogu<Tn_kontr>([](Tn_kontr* d) {
        EXPECT_TRUE(d->chkWaluta->isChecked());
        EXPECT_EQ(d->CB_Waluta->currentText(), QStringLiteral("EUR"));
        d->Panel1->click();
    });
    tab().pnEdytujKontrahentaClick(nullptr);

    wDialogu<Tn_kontr>([](Tn_kontr* d) {
        for (QCheckBox* b : {d->chkForma, d->chkTermin, d->chkRodzaj, d->chkWaluta})
            EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
        for (QComboBox* c : {d->CB_FormaPl, d->CB_TerminPl, d->CB_Rodzaj, d->CB_Waluta}) {
            // Index 0 with the box disabled is the state of a default that was not chosen; the
            // save then leaves its column empty.
            EXPECT_EQ(c->currentIndex(), 0);
            EXPECT_FALSE(c->isEnabled());
        }
        d->DB_Ident->setText(QStringLiteral("KRAJOWY"));
        d->btnPrzywroc->click();
    });
    tab().pnDodajKontrahenta->click();
    // COALESCE is needed because one null would make the whole joined text null. The two bars
    // alone show that the three columns are each null or empty.
    EXPECT_EQ(wartosc("SELECT COALESCE(WALUTA, '') || '|' || COALESCE(FORMA, '') || '|' || COALESCE(RODZAJ, "
                      "'') FROM KONTRAHENCI WHERE IDENT = 'KRAJOWY'")
                  .toString(),
              QStringLiteral("||"));
}

// A contractor may have the account number in three columns. The card shows them as one text
// joined by blanks; cancelling must leave the columns as they were, and saving writes the joined
// number into NR_RKU3 and empties the other two.
TEST_F(Kartoteki, AccountPartsAreJoinedOnlyWhenSaved)
{
    exec(
        "INSERT INTO KONTRAHENCI (IDENT, NR_RKU1, NR_RKU2, NR_RKU3, USUNIETY) VALUES ('K', '12', '34567890', "
        "'1111', 1)");
    odswiez();
    // Sought in Kontrahenci, because the list L_Kontrahenci leaves hidden contractors out and this
    // one has USUNIETY 1.
    ASSERT_TRUE(e()->Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("K")));
    wDialogu<Tn_kontr>([](Tn_kontr* d) {
        EXPECT_EQ(d->DB_R3->toPlainText(), QStringLiteral("12 34567890 1111"));
        d->Panel1->click();
    });
    tab().pnEdytujKontrahentaClick(nullptr);
    // After the cancel the parts are still apart: '12' and '34567890' in the first two columns,
    // '1111' in the third.
    EXPECT_EQ(wartosc("SELECT NR_RKU1 || NR_RKU2 || '|' || NR_RKU3 FROM KONTRAHENCI").toString(),
              QStringLiteral("1234567890|1111"));
    // Saved with nothing typed: opening the card and confirming it is enough to join the parts.
    wDialogu<Tn_kontr>([](Tn_kontr* d) { d->btnPrzywroc->click(); });
    tab().pnEdytujKontrahentaClick(nullptr);
    // Saved: one number, and a hidden contractor is shown again.
    EXPECT_EQ(
        wartosc("SELECT COALESCE(NR_RKU1, '') || '|' || COALESCE(NR_RKU2, '') || '|' || NR_RKU3 || '|' || "
                "USUNIETY FROM KONTRAHENCI")
            .toString(),
        QStringLiteral("||12 34567890 1111|0"));
}

// Each box of the contractor editor stops at its column's length, the company name's multi-line box too,
// and the over-long texts are saved cut, without a database error.
TEST_F(Kartoteki, ContractorBoxesStopAtTheirColumns)
{
    w()->PageControl1->setCurrentIndex(3);
    QStringList dlugosci;
    wDialogu<Tn_kontr>([&dlugosci](Tn_kontr* d) {
        d->DB_Ident->setText(QString(300, QLatin1Char('i')));
        // QPlainTextEdit has no length limit of its own, unlike QLineEdit, so the card has to cut
        // this text itself.
        d->DB_Firma->setPlainText(QString(1000, QLatin1Char('f')));
        d->DB_Firma->moveCursor(QTextCursor::End);
        // The box is already full, so text inserted at the end must not make it longer. The
        // letters take more than one byte in UTF-8, while the limit is counted in characters.
        d->DB_Firma->insertPlainText(QStringLiteral("żółw"));
        d->DB_Ulica->setText(QString(300, QLatin1Char('u')));
        d->DB_Miejsc->setEditText(QString(300, QLatin1Char('m')));
        d->DB_Uwagi->setText(QString(1000, QLatin1Char('w')));
        for (QWidget* w : {static_cast<QWidget*>(d->DB_Ident), static_cast<QWidget*>(d->DB_Ulica),
                           static_cast<QWidget*>(d->DB_Uwagi)})
            dlugosci << QString::number(static_cast<QLineEdit*>(w)->text().size());
        // The measurements are gathered as IDENT, ULICA, UWAGI, FIRMA, MIEJSCOWOSC, the order in
        // which the columns are listed in the comparison below.
        dlugosci << QString::number(d->DB_Firma->toPlainText().size())
                 << QString::number(d->DB_Miejsc->currentText().size());
        d->btnPrzywroc->click();
        if (d->isVisible()) {
            ADD_FAILURE() << "the contractor was not saved";
            d->reject();
        }
    });
    tab().pnDodajKontrahenta->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(dlugosci, dlugosciKolumn("KONTRAHENCI", {"IDENT", "ULICA", "UWAGI", "FIRMA", "MIEJSCOWOSC"}));
    // Index 3 is the company name. The stored length equals the length in the box, so the text was
    // cut before the save and not by it.
    EXPECT_EQ(wartosc("SELECT CHAR_LENGTH(FIRMA) FROM KONTRAHENCI").toString(), dlugosci[3]);
}

// The goods editor's boxes, the multi-line name and the rate's combo included, stop at their columns: the
// goods are stored with no engine box.
TEST_F(Kartoteki, GoodsBoxesStopAtTheirColumns)
{
    w()->PageControl1->setCurrentIndex(4);
    QStringList dlugosci;
    wDialogu<TfrDodajTowar>([&dlugosci](TfrDodajTowar* d) {
        d->edtIdent->setText(QString(300, QLatin1Char('i')));
        // The name is a multi-line box too, so it is tried both with a text set whole and with
        // letters inserted when it is full.
        d->edtNazwaTowaruUslugi->setPlainText(QString(400, QLatin1Char('n')));
        d->edtNazwaTowaruUslugi->moveCursor(QTextCursor::End);
        d->edtNazwaTowaruUslugi->insertPlainText(QStringLiteral("żółw"));
        d->edtKod->setText(QString(300, QLatin1Char('k')));
        d->edtMiara->setText(QString(30, QLatin1Char('m')));
        d->edtPKWiU->setText(QString(30, QLatin1Char('p')));
        d->edtOpis->setText(QString(300, QLatin1Char('o')));
        // A rate from the program's list, as any other text would have the save refused before the
        // lengths mattered.
        d->cbbStawkaVat->setEditText(QStringLiteral("23"));
        dlugosci << QString::number(d->edtIdent->text().size())
                 << QString::number(d->edtNazwaTowaruUslugi->toPlainText().size())
                 << QString::number(d->edtKod->text().size()) << QString::number(d->edtMiara->text().size())
                 << QString::number(d->edtPKWiU->text().size()) << QString::number(d->edtOpis->text().size());
        d->pnlbtnOk->click();
        if (d->isVisible()) {
            ADD_FAILURE() << "the goods were not saved";
            d->reject();
        }
    });
    tab().pnDodajTowar->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(dlugosci, dlugosciKolumn("TOWARY", {"IDENT", "NAZWA", "KOD", "JM", "PKWIU", "OPIS"}));
    // Index 1 is the name, the second measurement taken above.
    EXPECT_EQ(wartosc("SELECT CHAR_LENGTH(NAZWA) FROM TOWARY").toString(), dlugosci[1]);
}

// A party is named in other tables by its identifier, so a rename has to change all of them
// together with the card or none of them. The test tries a rename that must fail, then one that
// must pass, then the same for a seller and for goods in a group.
TEST_F(Kartoteki, RenamingAPartyRepointsEveryTableThatNamesIt)
{
    // The apostrophe is part of the name, so statements that paste the old identifier into SQL
    // without quoting it would break here.
    kontrahent(QStringLiteral("AB'C"));
    exec("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI) VALUES ('S1', 1)");
    exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA) VALUES ('1/2024', 'S1', 'AB''C')");
    exec("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, ID_SPRZEDAWCY, ID_KONTRAHENTA) VALUES ('1/pro', 'S1', "
         "'AB''C')");
    exec("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, ID_ODBIORCY) VALUES ('1/E', "
         "'S1', 'X', "
         "'AB''C')");
    exec("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA) VALUES ('Z1', 'S1', 'AB''C')");
    exec("INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('G', 'AB''C')");
    exec("INSERT INTO NOTYKSG (NR_NK, WYSTAWCA, ODBIORCA, UZNAJE) VALUES ('1/NK', 'S1', 'AB''C', 10)");
    odswiez();
    // Each table holds one row, so a single value is enough. For the export invoice the recipient
    // column is read; its contractor column holds 'X' and must stay so.
    const QStringList kontrahenta = {
        "SELECT ID_KONTRAHENTA FROM FAKTURY",     "SELECT ID_KONTRAHENTA FROM FAKTURY_PROFORMA",
        "SELECT ID_ODBIORCY FROM FAKTURY_EXPO",   "SELECT ID_KONTRAHENTA FROM ZAKUPOWE",
        "SELECT ID_KONTRAHENTA FROM GRUPY_KONTR", "SELECT ODBIORCA FROM NOTYKSG"};

    // A name the note cannot hold: refused as a whole, every table keeps the old one.
    ASSERT_TRUE(e()->L_Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("AB'C")));
    wDialogu<Tn_kontr>([this](Tn_kontr* d) {
        // Forty characters fit the contractor's own identifier but not the note's column, so the
        // failure comes from a table other than the one edited.
        d->DB_Ident->setText(QString(40, QLatin1Char('X')));
        d->btnPrzywroc->click();
        // "Anuluj" on the refused card asks before dropping what was typed: dropped.
        if (d->isVisible()) {
            boxes->answer(k7::MessageButton::No);
            d->Panel1->click();
        }
    });
    tab().pnEdytujKontrahenta->click();
    // The database's refusal and the question asked on cancelling.
    EXPECT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = 'AB''C'").toInt(), 1);
    for (const QString& sql : kontrahenta)
        EXPECT_EQ(wartosc(sql).toString(), QStringLiteral("AB'C")) << sql.toStdString();
    boxes->clear();

    // Read anew after the refused attempt, so that the second rename starts from what the database
    // holds.
    odswiez();
    ASSERT_TRUE(e()->L_Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("AB'C")));
    wDialogu<Tn_kontr>([](Tn_kontr* d) {
        d->DB_Ident->setText(QStringLiteral("ABD"));
        d->btnPrzywroc->click();
    });
    tab().pnEdytujKontrahenta->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    for (const QString& sql : kontrahenta)
        EXPECT_EQ(wartosc(sql).toString(), QStringLiteral("ABD")) << sql.toStdString();
    // A name in the other column of the same row is not touched.
    EXPECT_EQ(wartosc("SELECT ID_KONTRAHENTA FROM FAKTURY_EXPO").toString(), QStringLiteral("X"));
    // The list stands on the contractor under the new name, not on the first row.
    EXPECT_EQ(e()->L_Kontrahenci->fieldByName(QStringLiteral("IDENT"))->asString(), QStringLiteral("ABD"));

    // The seller the same way: its invoices keep their party.
    ASSERT_TRUE(e()->L_Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("S1")));
    wDialogu<QDialog>([](QDialog* dlg) {
        auto* d = dynamic_cast<Tn_kontr1*>(dlg);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->DBLookupComboBox1->currentText(), QStringLiteral("1"));
        d->DB_Ident->setText(QStringLiteral("S2"));
        QTest::keyClick(d->DB_Ident, Qt::Key_Return); // Enter saves
        if (d->isVisible())
            d->reject();
    });
    tab().pnEdytujSprzedawce->click();
    // A seller is named by five tables here; in NOTYKSG the column is WYSTAWCA, the issuer.
    for (const char* sql : {"SELECT ID_SPRZEDAWCY FROM FAKTURY", "SELECT ID_SPRZEDAWCY FROM FAKTURY_PROFORMA",
                            "SELECT ID_SPRZEDAWCY FROM FAKTURY_EXPO", "SELECT ID_SPRZEDAWCY FROM ZAKUPOWE",
                            "SELECT WYSTAWCA FROM NOTYKSG"})
        EXPECT_EQ(wartosc(QString::fromLatin1(sql)).toString(), QStringLiteral("S2")) << sql;

    // Goods stay in their group under the new identifier; the others in it are untouched.
    exec("INSERT INTO TOWARY (IDENT, NAZWA) VALUES ('kawa', 'Kawa ziarnista')");
    exec("INSERT INTO TOWARY (IDENT, NAZWA) VALUES ('herbata', 'Herbata')");
    exec("INSERT INTO GRUPYT (IDENT) VALUES ('NAPOJE')");
    exec("INSERT INTO GRUPY_TOWARY (ID_GRUPY, ID_TOWARU) VALUES ('NAPOJE', 'kawa')");
    exec("INSERT INTO GRUPY_TOWARY (ID_GRUPY, ID_TOWARU) VALUES ('NAPOJE', 'herbata')");
    odswiez();
    w()->PageControl1->setCurrentIndex(4);
    ASSERT_TRUE(e()->L_Towary->locate(QStringLiteral("IDENT"), QStringLiteral("kawa")));
    wDialogu<TfrDodajTowar>([](TfrDodajTowar* d) {
        EXPECT_TRUE(d->tryb_edycji);
        EXPECT_EQ(d->edtIdent->text(), QStringLiteral("kawa"));
        d->edtIdent->setText(QStringLiteral("kawa-ziarno"));
        d->pnlbtnOk->click();
    });
    tab().pnEdytujTowary->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    // The inner ORDER BY puts the names in order before LIST joins them, so the text can be
    // compared as a whole.
    EXPECT_EQ(wartosc("SELECT LIST(ID_TOWARU, ',') FROM (SELECT ID_TOWARU FROM GRUPY_TOWARY ORDER BY "
                      "ID_TOWARU)")
                  .toString(),
              QStringLiteral("herbata,kawa-ziarno"));
    // The name was not touched in the card, so the same goods were renamed and not replaced by an
    // empty row.
    EXPECT_EQ(wartosc("SELECT NAZWA FROM TOWARY WHERE IDENT = 'kawa-ziarno'").toString(),
              QStringLiteral("Kawa ziarnista"));
}

// A new card starts from the defaults: the unit typed on it is the unit saved, whatever the card before had.
TEST_F(Kartoteki, ANewGoodsCardStartsFromTheDefaults)
{
    w()->PageControl1->setCurrentIndex(4);
    auto nowa = [this](const char* ident, const char* jm, QString* miara, QString* stawka) {
        // The pointers are captured by copy, and the results are written through them while the
        // card is still open.
        wDialogu<TfrDodajTowar>([=](TfrDodajTowar* d) {
            *miara = d->edtMiara->text();
            *stawka = d->cbbStawkaVat->currentText();
            d->edtIdent->setText(QString::fromLatin1(ident));
            d->edtNazwaTowaruUslugi->setPlainText(QString::fromLatin1(ident));
            // The unit is added behind whatever stands in the box. A unit left over from the card
            // before would be stored as "usł.szt.", which a plain setText would hide.
            d->edtMiara->end(false);
            d->edtMiara->insert(QString::fromUtf8(jm)); // as typed
            d->cbbStawkaVat->setEditText(QStringLiteral("8"));
            d->edtNetto->setText(QStringLiteral("10"));
            QTest::keyClick(d->edtNetto, Qt::Key_Return);
            d->pnlbtnOk->click();
            if (d->isVisible())
                d->reject();
        });
        tab().pnDodajTowar->click();
    };
    QString miara, stawka;
    nowa("USLUGA", "usł.", &miara, &stawka);
    // The second call overwrites what the first one noted, so the checks below see the state of
    // the card opened after "usł." and 8 were saved.
    nowa("SRUBA", "szt.", &miara, &stawka);
    EXPECT_EQ(miara, QString());
    EXPECT_EQ(stawka, QStringLiteral("23")) << "the program's default rate, not the last card's 8";
    EXPECT_EQ(wartosc("SELECT JM FROM TOWARY WHERE IDENT = 'SRUBA'").toString(), QStringLiteral("szt."));
}

// With one numbering the seller card chooses it; with more the user does.
TEST_F(Kartoteki, TheOnlyNumberingIsChosenForANewSeller)
{
    w()->PageControl1->setCurrentIndex(2);
    // Saves a seller with nothing but an identifier, so the numbering is whatever the card chose
    // by itself.
    auto nowy = [this](const char* ident) {
        wDialogu<QDialog>([this, ident](QDialog* dlg) {
            auto* d = dynamic_cast<Tn_kontr1*>(dlg);
            ASSERT_NE(d, nullptr);
            d->DB_Ident->setText(QString::fromLatin1(ident));
            d->btnPrzywroc->click();
            // Closing the refused card asks before dropping what was typed: dropped.
            if (d->isVisible()) {
                boxes->answer(k7::MessageButton::No);
                d->reject();
            }
        });
        tab().pnDodajSprzedawce->click();
    };
    // The test's first half holds only with exactly one numbering, so this is checked before
    // anything is built on it.
    ASSERT_EQ(ile("SELECT COUNT(*) FROM NUMERACJE"), 1);
    nowy("JEDNA");
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(wartosc("SELECT ID_NUMERACJI FROM SPRZEDAWCY WHERE IDENT = 'JEDNA'").toInt(), 1);

    // A second numbering: a copy of the first under another identifier.
    QStringList kolumny;
    {
        // The columns are read from Firebird's catalogue, so the copy needs no list of its own to
        // keep in step with the table. TRIM removes the blanks that pad catalogue names; the key
        // is left out because it gets a new value.
        k7::db::Query q(e()->DB, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                                "RDB$RELATION_NAME = 'NUMERACJE' AND RDB$FIELD_NAME <> "
                                                "'ID_NUMERACJI'"));
        for (q.open(); !q.eof(); q.next())
            kolumny << q.field(0)->asString();
    }
    // arg() replaces both places of %1, so the same column list serves the target and the source
    // and the columns match in order.
    exec(QStringLiteral("INSERT INTO NUMERACJE (ID_NUMERACJI, %1) SELECT 2, %1 FROM NUMERACJE WHERE "
                        "ID_NUMERACJI = 1")
             .arg(kolumny.join(QStringLiteral(", "))));
    // The second row was written behind the dataset and has to be read before the card opens.
    e()->Numeracje->refresh();
    nowy("DRUGA");
    // The refusal comes first, then the question on closing; the answer No leaves no seller
    // stored.
    EXPECT_EQ(boxes->texts(), (QStringList{QStringLiteral("Prosze wybrac ID numeracji."),
                                           QStringLiteral("Zapisać zmiany w dokumencie?")}));
    EXPECT_EQ(ile("SELECT COUNT(*) FROM SPRZEDAWCY WHERE IDENT = 'DRUGA'"), 0);
}

// The default seller renamed stays the default: the window opened again on the same settings file starts
// the editor with the new identifier, and its document is saved under it.
TEST_F(Kartoteki, ARenamedDefaultSellerStaysTheDefaultAfterARestart)
{
    // The invoice number typed after the restart, 1/05/2024, has this form.
    exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY' WHERE ID_NUMERACJI = 1");
    exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('STARA', 'Firma', 1)");
    kontrahent(QStringLiteral("KLIENT"), QStringLiteral("Klient"));
    odswiez();
    Zakladka<TTabWystaw>(*w()).WczytajSprzedawcow(Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy);
    // The change handler is called by hand on the next line to make this seller the editor's
    // default.
    Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->setEditText(QStringLiteral("STARA"));
    Zakladka<TTabWystaw>(*w()).CB_SprzedawcyChange(nullptr);
    // The premise of the test: if the old name were not the default, the rename would have nothing
    // to carry over.
    ASSERT_EQ(w()->Uslugi().edytor->DomyslnySprzedawca(), QStringLiteral("STARA"));

    w()->PageControl1->setCurrentIndex(2);
    ASSERT_TRUE(e()->L_Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("STARA")));
    wDialogu<QDialog>([](QDialog* dlg) {
        auto* d = dynamic_cast<Tn_kontr1*>(dlg);
        ASSERT_NE(d, nullptr);
        d->DB_Ident->setText(QStringLiteral("NOWA"));
        d->btnPrzywroc->click();
        if (d->isVisible())
            d->reject();
    });
    tab().pnEdytujSprzedawce->click();
    ASSERT_EQ(ile("SELECT COUNT(*) FROM SPRZEDAWCY WHERE IDENT = 'NOWA'"), 1);
    EXPECT_EQ(oknotest::ustawienia(folder).readString("MainForm", "Id_sprzed", QString()),
              QStringLiteral("NOWA"))
        << "written at once, not only when the window closes";

    // Reset before the new window is made. A plain assignment would build the second window while
    // the first was still alive, and the old one would write its settings only after the new one
    // had read them.
    m_okno.reset();
    m_okno = std::make_unique<oknotest::Okno>();
    // The fixture's pointer must be moved too, since w(), e() and tab() go through it and the old
    // window is gone.
    okno = m_okno->okno;
    okno->show();
    ASSERT_NE(okno->Engine, nullptr);
    boxes->clear();
    TTabWystaw& t = Zakladka<TTabWystaw>(*okno);
    EXPECT_EQ(t.CB_Sprzedawcy->currentText(), QStringLiteral("NOWA"));
    // A new document must start with the renamed seller as well, not only the editor as it opens.
    t.btnNowaClick(nullptr);
    EXPECT_EQ(t.CB_Sprzedawcy->currentText(), QStringLiteral("NOWA"));
    t.CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
    t.ED_NrFaktury->setText(QStringLiteral("1/05/2024"));
    // The document's one item is written straight into its working table in DB2, with consistent
    // amounts: 10 net, 2,30 tax, 12,30 gross. The dataset is then refreshed so that the save sees
    // it.
    e()->DB2->execSql(QStringLiteral(
        "INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO, BRUTTO_JEDN, "
        "RABAT, RABATPR) VALUES (1, 'Usługa', 1, '23', 'usł.', 10, 10, 2.3, 12.3, 12.3, 0, 0)"));
    e()->pozycje->refresh();
    t.btnZapiszClick(nullptr);
    // Only this text is excluded, since it is what a default still holding the old name would
    // bring.
    EXPECT_FALSE(boxes->texts().contains(QStringLiteral("Nie znaleziono sprzedawcy.")))
        << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(wartosc("SELECT ID_SPRZEDAWCY FROM FAKTURY WHERE NR_FAKTURY = '1/05/2024'").toString(),
              QStringLiteral("NOWA"));
}

// The editor's buttons beside its seller, contractor and goods boxes open this room's editors on the row the
// box names, and its search buttons this room's searches.
TEST_F(Kartoteki, TheEditorsButtonsOpenTheReferenceDialogs)
{
    exec("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI) VALUES ('S1', 1)");
    exec("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI) VALUES ('S2', 1)");
    kontrahent(QStringLiteral("K1"));
    kontrahent(QStringLiteral("K2"));
    exec("INSERT INTO TOWARY (IDENT, NAZWA) VALUES ('t1', 'Pierwszy')");
    exec("INSERT INTO TOWARY (IDENT, NAZWA) VALUES ('t2', 'Drugi')");
    odswiez();
    w()->PageControl1->setCurrentIndex(0);
    // Each box names the second of two rows, so a button that opened the first row would be
    // caught.
    Zakladka<TTabWystaw>(*w()).CB_Sprzedawcy->setEditText(QStringLiteral("S2"));
    Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->setEditText(QStringLiteral("K2"));
    Zakladka<TTabWystaw>(*w()).CB_Towary->setEditText(QStringLiteral("t2"));
    QString otwarte;
    // Notes which dialog opened and on which row, then closes it. The seller's card passes the
    // first cast too, so it is reported with its identifier like a contractor's.
    auto ident = [&otwarte](QDialog* dlg) {
        if (auto* k = dynamic_cast<Tn_kontr*>(dlg))
            otwarte = (k->tryb_edycji ? QStringLiteral("edycja ") : QString()) + k->DB_Ident->text();
        else if (auto* t = dynamic_cast<TfrDodajTowar*>(dlg))
            otwarte = (t->tryb_edycji ? QStringLiteral("edycja ") : QString()) + t->edtIdent->text();
        else if (dlg)
            otwarte = dlg->windowTitle();
        if (dlg)
            dlg->reject();
    };
    const std::pair<QToolButton*, const char*> przyciski[] = {
        {Zakladka<TTabWystaw>(*w()).SpeedButton4, "edycja S2"},
        {Zakladka<TTabWystaw>(*w()).SpeedButton3, "edycja K2"},
        {Zakladka<TTabWystaw>(*w()).SpeedButton2, "edycja t2"},
        {Zakladka<TTabWystaw>(*w()).btnNIP, "Szukaj kontrahenta"},
        {Zakladka<TTabWystaw>(*w()).SpeedButton47, "Szukaj towaru"},
    };
    for (const auto& [przycisk, oczekiwane] : przyciski) {
        // Cleared each time, so a button that opens nothing leaves an empty text and fails instead
        // of passing on the last result.
        otwarte.clear();
        wDialogu<QDialog>(ident);
        przycisk->click();
        EXPECT_EQ(otwarte, QLatin1String(oczekiwane));
    }
    EXPECT_EQ(boxes->texts(), QStringList());
}

// A contractor is renamed to an identifier that already exists. The card must stay open with
// everything typed still in it, and the database must be as it was before the save.
TEST_F(Kartoteki, ARefusedSaveIsReportedAndKeepsTheInput)
{
    kontrahent(QStringLiteral("A"));
    kontrahent(QStringLiteral("B"));
    exec("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA) VALUES ('1/2024', 'A')");
    odswiez();
    ASSERT_TRUE(e()->L_Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("A")));
    bool otwarte = false;
    wDialogu<Tn_kontr>([&otwarte, this](Tn_kontr* d) {
        // Edit mode skips the duplicate test: the database refuses the key.
        d->DB_Ident->setText(QStringLiteral("B"));
        d->DB_Ulica->setText(QStringLiteral("Długa 1"));
        d->btnPrzywroc->click();
        // Noted before the cancel, because the card is closed by the time the test can check it.
        otwarte = d->isVisible();
        EXPECT_EQ(d->DB_Ident->text(), QStringLiteral("B"));
        EXPECT_EQ(d->DB_Ulica->text(), QStringLiteral("Długa 1"));
        // "Anuluj" asks about the kept work; dropped.
        boxes->answer(k7::MessageButton::No);
        d->Panel1->click();
    });
    tab().pnEdytujKontrahenta->click();
    EXPECT_TRUE(otwarte);
    // One message from the refused save and one question on cancelling; the index below relies on
    // there being two.
    ASSERT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(boxes->texts().value(1), QStringLiteral("Zapisać zmiany w dokumencie?"));
    // Nothing half-done: A keeps its invoice, B is unchanged.
    EXPECT_EQ(wartosc("SELECT ID_KONTRAHENTA FROM FAKTURY").toString(), QStringLiteral("A"));
    // The street was typed together with the refused identifier, so no contractor may have got it.
    EXPECT_EQ(ile("SELECT COUNT(*) FROM KONTRAHENCI WHERE ULICA IS NOT NULL"), 0);
}

// ================================================================= hide, delete, restore

TEST_F(Kartoteki, ContractorsNamedAnywhereAreHiddenOthersDeleted)
{
    struct P
    {
        const char* ident;
        const char* odwolanie; // statement that names it, or none
        // True where some row names the contractor: it is then only hidden, with USUNIETY 1. False
        // where none does and the row is deleted.
        bool ukryty;
    };
    // Each of the first five is named in a different table, so a table forgotten by the program's
    // check shows up under its own identifier.
    const P przypadki[] = {
        {"PRO", "INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA, ID_KONTRAHENTA) VALUES ('1', 'PRO')", true},
        {"ZAK", "INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_KONTRAHENTA) VALUES ('Z', 'ZAK')", true},
        {"KOR", "INSERT INTO KSIEGA (NR_KSIEGA, ID_KONTRAHENTA) VALUES ('1', 'KOR')", true},
        {"GRP", "INSERT INTO GRUPY_KONTR (ID_GRUPY, ID_KONTRAHENTA) VALUES ('G', 'GRP')", true},
        {"NOTA", "INSERT INTO NOTYKSG (NR_NK, ODBIORCA) VALUES ('1/NK', 'NOTA')", true},
        {"WOLNY", nullptr, false},
    };
    for (const P& p : przypadki) {
        kontrahent(QString::fromLatin1(p.ident));
        if (p.odwolanie)
            exec(QString::fromLatin1(p.odwolanie));
    }
    odswiez();
    for (const P& p : przypadki) {
        boxes->clear();
        ASSERT_TRUE(e()->L_Kontrahenci->locate(QStringLiteral("IDENT"), QString::fromLatin1(p.ident)))
            << p.ident;
        // Queued before the click, because the question is asked inside it.
        boxes->answer(k7::MessageButton::Yes);
        tab().SpeedButton20->click();
        // A deleted row gives a null here and a hidden one gives 1, so this one query tells the
        // two outcomes apart.
        const QVariant u = wartosc("SELECT USUNIETY FROM KONTRAHENCI WHERE IDENT = :I",
                                   {{"I", QString::fromLatin1(p.ident)}});
        if (p.ukryty) {
            EXPECT_EQ(u.toInt(), 1) << p.ident;
            EXPECT_EQ(boxes->texts().value(1),
                      QStringLiteral("Istnieją faktury z tym kontrahentem. Kontrahent nie "
                                     "może zostać usunięty, będzie jedynie niewidoczny !"));
        } else {
            EXPECT_TRUE(u.isNull()) << p.ident << " was not deleted";
        }
        // Hidden or deleted, the contractor must be gone from the list; -1 means not found.
        EXPECT_EQ(e()->L_Kontrahenci->findRow(QStringLiteral("IDENT"), {QString::fromLatin1(p.ident)}), -1)
            << p.ident;
    }

    // Restore: two of the hidden cleared, the others stay hidden.
    wDialogu<TDlg_Przywroc>([](TDlg_Przywroc* d) {
        // The five named contractors were hidden and WOLNY was deleted, so five rows are offered.
        ASSERT_EQ(d->DBCtrlGrid1->rowCount(), 5);
        for (int r = 0; r < 5; ++r) {
            const QString i = d->DBCtrlGrid1->item(r, 0)->text();
            // Column 0 holds the identifier and column 7 the hidden mark. Clearing the mark
            // restores the contractor on confirming; rows left ticked stay hidden.
            if (i == QLatin1String("PRO") || i == QLatin1String("KOR"))
                d->DBCtrlGrid1->item(r, 7)->setCheckState(Qt::Unchecked);
        }
        d->btnPrzywroc->click();
    });
    tab().btnPrzywroc->click();
    EXPECT_EQ(ile("SELECT COUNT(*) FROM KONTRAHENCI WHERE USUNIETY = 0"), 2);
    EXPECT_GE(e()->L_Kontrahenci->findRow(QStringLiteral("IDENT"), {QStringLiteral("PRO")}), 0);
    EXPECT_EQ(e()->L_Kontrahenci->findRow(QStringLiteral("IDENT"), {QStringLiteral("ZAK")}), -1);
}

// A seller named by a document is neither deleted nor hidden: it stays, with a message. Goods are
// deleted as selected, with the current row counted among the marked ones.
TEST_F(Kartoteki, SellerNamedByAnyDocumentIsKeptGoodsDeletedAsSelected)
{
    exec("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI) VALUES ('ZAL', 1)");
    exec("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI) VALUES ('NIC', 1)");
    // An advance invoice table is used, so a check that looked only at FAKTURY would let this
    // seller be deleted.
    exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY) VALUES ('1/Z', 'ZAL')");
    for (const char* t : {"T1", "T2", "T3", "T4"})
        exec(QStringLiteral("INSERT INTO TOWARY (IDENT) VALUES (:I)"), {{"I", QString::fromLatin1(t)}});
    odswiez();
    ASSERT_TRUE(e()->L_Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("ZAL")));
    boxes->answer(k7::MessageButton::Yes);
    tab().btnNav06->click();
    EXPECT_EQ(boxes->texts().value(1),
              QStringLiteral("Istnieją faktury z tym sprzedawcą. Sprzedawca nie może zostać usuniety !"));
    ASSERT_TRUE(e()->L_Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("NIC")));
    boxes->answer(k7::MessageButton::Yes);
    tab().btnNav06->click();
    EXPECT_EQ(wartosc("SELECT LIST(IDENT) FROM SPRZEDAWCY").toString(), QStringLiteral("ZAL"));

    boxes->clear();
    w()->PageControl1->setCurrentIndex(4);
    TDBGrid* g = tab().SiatkaTowarow();
    e()->L_Towary->first();
    g->setCurrentRowSelected(true);
    // T1 is marked and T3 becomes the current row, which makes the question speak of two items.
    e()->L_Towary->setRecNo(3);
    boxes->answer(k7::MessageButton::No);
    tab().SpeedButton26->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Czy na pewno usunąć 2 wybrane pozycje ?"});
    EXPECT_EQ(ile("SELECT COUNT(*) FROM TOWARY"), 4);
    boxes->answer(k7::MessageButton::Yes);
    // Nothing is selected again, so the answer No must have kept the marks; T1 and T3 go, and T2
    // and T4 stay.
    tab().SpeedButton26->click();
    EXPECT_EQ(wartosc("SELECT LIST(IDENT, ',') FROM (SELECT IDENT FROM TOWARY ORDER BY IDENT)").toString(),
              QStringLiteral("T2,T4"));
}

// ================================================================= lists: type-ahead, order, colours

TEST_F(Kartoteki, TypeAheadRefinesAndStartsAgain)
{
    // Identifiers in mixed case that share the beginning "ab", so the search has to ignore case
    // and use the third letter.
    for (const char* i : {"Abc", "abd", "ABX", "kowal", "xena"})
        kontrahent(QString::fromLatin1(i));
    exec("INSERT INTO TOWARY (IDENT) VALUES ('xylofon')");
    odswiez();
    w()->PageControl1->setCurrentIndex(3);
    auto typ = [this](TDBGrid* g, char c) { QTest::keyClick(g, c); };
    TDBGrid* k = tab().DBGrid_Kontrahenci;
    k->setFocus();
    typ(k, 'a');
    typ(k, 'b');
    typ(k, 'd');
    // The base table has to follow the row found in the list, so that buttons working on
    // Kontrahenci act on the contractor the user sees.
    EXPECT_EQ(e()->Kontrahenci->fieldByName(QStringLiteral("IDENT"))->asString(), QStringLiteral("abd"));
    EXPECT_EQ(tab().TekstSzukania, QStringLiteral("abd"));
    typ(k, 'q'); // none: stays, buffer empty
    EXPECT_EQ(e()->L_Kontrahenci->fieldByName(QStringLiteral("IDENT"))->asString(), QStringLiteral("abd"));
    EXPECT_TRUE(tab().TekstSzukania.isEmpty());
    // The buffer was emptied by the failed "abdq", so this letter starts a new search and finds
    // kowal.
    typ(k, 'k');
    EXPECT_EQ(e()->Kontrahenci->fieldByName(QStringLiteral("IDENT"))->asString(), QStringLiteral("kowal"));
    // One buffer for both tabs: "x" goes on in the goods grid as "kx", which ends the search.
    w()->PageControl1->setCurrentIndex(4);
    TDBGrid* t = tab().SiatkaTowarow();
    typ(t, 'x');
    EXPECT_TRUE(tab().TekstSzukania.isEmpty());
    typ(t, 'x');
    EXPECT_EQ(e()->Towary->fieldByName(QStringLiteral("IDENT"))->asString(), QStringLiteral("xylofon"));
}

// Checks the order and colours of the lists: a click on a title sorts by its column where the
// program allows it, and a bad key must not leave the goods list closed. The last part is the
// colour of the goods in the stock grid.
TEST_F(Kartoteki, TitleClicksSortAndStockColours)
{
    exec("INSERT INTO KONTRAHENCI (IDENT, TELEFON, RABAT, USUNIETY) VALUES ('A', '3', 1, 0)");
    exec("INSERT INTO KONTRAHENCI (IDENT, TELEFON, RABAT, USUNIETY) VALUES ('B', '1', 2, 0)");
    exec("INSERT INTO KONTRAHENCI (IDENT, TELEFON, RABAT, USUNIETY) VALUES ('C', '2', 3, 1)");
    odswiez();
    TDBGrid* g = tab().DBGrid_Kontrahenci;
    tab().DBGrid_KontrahenciTitleClick(g->columnOfField(QStringLiteral("TELEFON")));
    EXPECT_EQ(g->boldTitleColumn(), g->columnOfField(QStringLiteral("TELEFON")));
    EXPECT_TRUE(e()->L_Kontrahenci->sql().contains(QStringLiteral("ORDER BY  telefon")))
        << e()->L_Kontrahenci->sql().toStdString();
    e()->L_Kontrahenci->first();
    // The phone numbers are 3 for A, 1 for B and 2 for C. C is hidden, so B comes first of two.
    EXPECT_EQ(e()->L_Kontrahenci->fieldByName(QStringLiteral("IDENT"))->asString(), QStringLiteral("B"));
    EXPECT_EQ(e()->L_Kontrahenci->recordCount(), 2) << "hidden contractors stay out";
    const QString przed = e()->L_Kontrahenci->sql();
    tab().DBGrid_KontrahenciTitleClick(g->columnOfField(QStringLiteral("RABAT")));
    EXPECT_EQ(g->boldTitleColumn(), g->columnOfField(QStringLiteral("RABAT")));
    // For the discount column the title turns bold, but the query stays the one that sorts by
    // phone.
    EXPECT_EQ(e()->L_Kontrahenci->sql(), przed);
    // A key naming a column the goods lack falls back to the natural order.
    tab().SortujTowary(QStringLiteral("brak_kolumny"));
    EXPECT_TRUE(e()->L_Towary->isActive());
    EXPECT_EQ(e()->L_Towary->sql(), QStringLiteral("SELECT * FROM Towary"));

    // Stock colours of the stock grid.
    struct P
    {
        double magazyn, minimum;
        QColor kolor;
    };
    // Zero or less is red, even when it equals the minimum as in the third case. Otherwise stock
    // equal to the minimum is blue, and stock above it, 5 against 4, is black.
    const P przypadki[] = {{5, 5, Qt::blue}, {5, 4, Qt::black}, {0, 0, Qt::red}, {-2, 0, Qt::red}};
    int n = 0;
    for (const P& p : przypadki)
        exec(QStringLiteral("INSERT INTO TOWARY (IDENT, MAGAZYN, MINIMUM) VALUES (:I, :M, :N)"),
             {{"I", QStringLiteral("T%1").arg(n++)}, {"M", p.magazyn}, {"N", p.minimum}});
    Zakladka<TTabAdministracja>(*w()).checkMagazyn->setChecked(true);
    w()->PageControl1->setCurrentIndex(4);
    tab().checkKolor->setChecked(true);
    EXPECT_TRUE(tab().lbMin->isVisible());
    // The rows were inserted behind the list, so it is read again. Sorted by identifier, T0 to T3
    // fall on grid rows 0 to 3, which lets the loop use one index for both.
    tab().SortujTowary(QStringLiteral(" lower(ident) "));
    const QAbstractItemModel* m = tab().DBGrid_Magazyn->model();
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(m->index(r, 0).data(Qt::ForegroundRole).value<QColor>(), przypadki[r].kolor) << r;
    tab().checkKolor->setChecked(false);
    EXPECT_FALSE(tab().lbMin->isVisible());
    // With the box off the model gives no colour of its own, which reads as an invalid QColor.
    EXPECT_FALSE(m->index(0, 0).data(Qt::ForegroundRole).value<QColor>().isValid());
    Zakladka<TTabAdministracja>(*w()).checkMagazyn->setChecked(false);
}

// ================================================================= search dialogs

TEST_F(Kartoteki, ContractorSearchBindsTheTextAndLoadsAHiddenOne)
{
    kontrahent(QStringLiteral("K1"), QStringLiteral("Kowalski i S-ka"));
    kontrahent(QStringLiteral("K2"), QStringLiteral("NOWAKOWSKI"));
    kontrahent(QStringLiteral("K3"), QStringLiteral("100% O'Brien"), 1);
    kontrahent(QStringLiteral("K4"), QStringLiteral("100 procent"));
    odswiez();
    QStringList statusy;
    wDialogu<TDlg_Find>([&statusy](TDlg_Find* d) {
        d->Search_Field->setCurrentIndex(d->Search_Field->findText(QStringLiteral("Firma")));
        // The search runs while the text is typed, with no button pressed. "kow" is found at the
        // start of Kowalski and inside NOWAKOWSKI, so neither place nor case matters.
        QTest::keyClicks(d->ED_Text, QStringLiteral("kow"));
        statusy << d->StatusBar1->currentMessage();
        d->ED_Text->clear();
        QTest::keyClicks(d->ED_Text, QStringLiteral("zzz"));
        statusy << d->StatusBar1->currentMessage();
        // An apostrophe and a percent sign are text, not SQL or wildcards.
        d->ED_Text->clear();
        QTest::keyClicks(d->ED_Text, QStringLiteral("0% O'B"));
        statusy << d->StatusBar1->currentMessage();
        // Loads the contractor found into the invoice and closes the dialog.
        d->btnDoFaktury->click();
    });
    tab().pnSzukajKontrahenta->click();
    EXPECT_EQ(statusy,
              (QStringList{"Znaleziono 2 kontrahentów.", "Brak kontrahentów z poszukiwaną frazą: \"zzz\"",
                           "Znaleziono 1 kontrahenta."}));
    EXPECT_EQ(boxes->texts(), QStringList());
    // The hidden contractor found is the one loaded, not the one the list stands on.
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_Kontrahenci->currentText(), QStringLiteral("K3"));
    EXPECT_EQ(oknotest::ustawienia(folder).readString("Find", "Kontrahent", QString()),
              QStringLiteral("Firma"));
}

// A search text longer than the searched column is cut to it and searched without a database error.
TEST_F(Kartoteki, OverLongSearchTextsStopAtTheColumn)
{
    // The company name fills its column exactly, so a search text cut to the same length still
    // finds it.
    kontrahent(QStringLiteral("K1"), QString(250, QLatin1Char('a')));
    odswiez();
    QStringList wynik;
    wDialogu<TDlg_Find>([&wynik](TDlg_Find* d) {
        for (const char* pole : {"Identyfikator", "Firma"}) {
            // Choosing the field also sets how much text the box takes, so it comes before the
            // typing.
            d->Search_Field->setCurrentIndex(d->Search_Field->findText(QLatin1String(pole)));
            d->ED_Text->clear();
            QTest::keyClicks(d->ED_Text, QString(300, QLatin1Char('a')));
            wynik << QString::number(d->ED_Text->text().size()) << d->StatusBar1->currentMessage();
        }
        d->reject();
    });
    tab().pnSzukajKontrahenta->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    // Three hundred letters are typed each time. The identifier box keeps 100 and finds nothing;
    // the company box keeps 250, which is K1's whole name, and finds it.
    EXPECT_EQ(wynik,
              (QStringList{
                  "100", "Brak kontrahentów z poszukiwaną frazą: \"" + QString(100, QLatin1Char('a')) + "\"",
                  "250", "Znaleziono 1 kontrahenta."}));
}

// A code is matched whole: "12" finds b and c but not a, whose code is 120. After a click on the
// net price title the same two come in the order of 1 and 5, so c stands before b.
TEST_F(Kartoteki, GoodsSearchByExactCodeAndByColumn)
{
    exec("INSERT INTO TOWARY (IDENT, KOD, NETTO) VALUES ('b', '12', 5)");
    exec("INSERT INTO TOWARY (IDENT, KOD, NETTO) VALUES ('a', '120', 9)");
    exec("INSERT INTO TOWARY (IDENT, KOD, NETTO) VALUES ('c', '12', 1)");
    odswiez();
    QStringList wynik;
    wDialogu<TDlg_Find>([&wynik](TDlg_Find* d) {
        d->Search_Field->setCurrentIndex(d->Search_Field->findText(QStringLiteral("Kod")));
        QTest::keyClicks(d->ED_Text, QStringLiteral("12"));
        k7::db::DataSet* ds = d->DBGrid1->dataSet();
        for (ds->first(); !ds->eof(); ds->next())
            wynik << ds->fieldByName(QStringLiteral("IDENT"))->asString();
        d->DBGrid1TitleClick(d->DBGrid1->columnOfField(QStringLiteral("NETTO")));
        // The grid is asked for its dataset again, so the loop reads what it shows after the
        // sorting.
        ds = d->DBGrid1->dataSet();
        for (ds->first(); !ds->eof(); ds->next())
            wynik << ds->fieldByName(QStringLiteral("IDENT"))->asString();
        // Closes the dialog; without it the click that opened it would not return.
        QTest::keyClick(d->ED_Text, Qt::Key_Escape);
    });
    tab().pnSzukajTowary->click();
    EXPECT_EQ(wynik, (QStringList{"b", "c", "c", "b"}));
    EXPECT_EQ(oknotest::ustawienia(folder).readString("Find", "Towar", QString()), QStringLiteral("Kod"));
}

// ================================================================= goods editor

TEST_F(Kartoteki, GoodsEditorPricesCloneAndSuggestions)
{
    exec("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, BRUTTO, VAT, OPIS) VALUES ('kawa', 'Kawa', 10, 12.3, "
         "'23', 'x')");
    exec("INSERT INTO TOWARY (IDENT) VALUES ('Kakao')");
    exec("INSERT INTO TOWARY (IDENT) VALUES ('herbata')");
    odswiez();
    w()->PageControl1->setCurrentIndex(4);
    // Changing the price precision also touches the program-wide formats, so a copy is kept and
    // put back below for the tests that follow.
    const k7::FormatSettings formaty = k7::formats();
    Zakladka<TTabAdministracja>(*w()).UstawPrecyzje(0);
    ASSERT_TRUE(e()->L_Towary->locate(QStringLiteral("IDENT"), QStringLiteral("kawa")));
    // The card opens on a copy of kawa but not in edit mode, so saving it adds a row and leaves
    // the original alone.
    wDialogu<TfrDodajTowar>([this](TfrDodajTowar* d) {
        EXPECT_FALSE(d->tryb_edycji);
        EXPECT_EQ(d->edtIdent->text(), QStringLiteral("kawa"));
        EXPECT_EQ(d->edtNazwaTowaruUslugi->toPlainText(), QStringLiteral("Kawa"));
        // Leaving the copied identifier: it exists.
        d->edtIdentExit();
        EXPECT_EQ(boxes->texts().value(0),
                  QStringLiteral(
                      "Towar o takim identyfikatorze już istnieje! Proszę wprowadzić inny identyfikator."));
        // Suggestions: every identifier beginning so, in any case.
        d->edtIdent->clear();
        QTest::keyClicks(d->edtIdent, QStringLiteral("ka"));
        EXPECT_TRUE(d->lbPodpowiedz->isVisible());
        // kawa and Kakao begin with "ka" in any case; herbata does not.
        EXPECT_EQ(d->lbPodpowiedz->count(), 2);
        QTest::keyClick(d, Qt::Key_Escape); // only hides the list
        EXPECT_FALSE(d->lbPodpowiedz->isVisible());
        EXPECT_TRUE(d->isVisible());
        d->edtIdent->setText(QStringLiteral("kawa2"));
        // At precision 0 the gross price still comes from the exact rate.
        d->edtNetto->setText(QStringLiteral("100"));
        // The factor 1,23 rounded to no decimals would be 1 and give 100, so 123 shows that only
        // the result is rounded.
        QTest::keyClick(d->edtNetto, Qt::Key_Return);
        EXPECT_EQ(d->edtBrutto->text(), QStringLiteral("123"));
        d->cbbStawkaVat->setEditText(QStringLiteral("8"));
        // Changing the rate recomputes the gross price at once, without Enter: 100 at 8% is 108.
        EXPECT_EQ(d->edtBrutto->text(), QStringLiteral("108"));
        d->cbbStawkaVat->setEditText(QStringLiteral("23"));
        // From here the gross price is the one typed and the net box is locked: 246 divided by
        // 1,23 gives 200.
        d->rbBrutto->click();
        EXPECT_FALSE(d->edtNetto->isEnabled());
        d->edtBrutto->setText(QStringLiteral("246"));
        QTest::keyClick(d->edtBrutto, Qt::Key_Return);
        EXPECT_EQ(d->edtNetto->text(), QStringLiteral("200"));
        d->pnlbtnOk->click();
    });
    tab().Klonujtowar1Click(nullptr);
    Zakladka<TTabAdministracja>(*w()).UstawPrecyzje(2);
    k7::formats() = formaty;
    EXPECT_EQ(
        wartosc("SELECT NETTO || '|' || BRUTTO || '|' || NAZWA FROM TOWARY WHERE IDENT = 'kawa2'").toString(),
        QStringLiteral("200.0000|246.0000|Kawa"));
    EXPECT_EQ(ile("SELECT COUNT(*) FROM TOWARY WHERE IDENT = 'kawa'"), 1);

    // A refused post (a quantity that is no number) is reported; the editor stays open.
    wDialogu<TfrDodajTowar>([this](TfrDodajTowar* d) {
        d->edtIdent->setText(QStringLiteral("nowy"));
        d->edtMagazyn->setText(QStringLiteral("dużo"));
        d->pnlbtnOk->click();
        EXPECT_TRUE(d->isVisible());
        // "Anuluj" asks about the kept work; dropped.
        boxes->answer(k7::MessageButton::No);
        d->pnlbtnAnuluj->click();
    });
    boxes->clear();
    tab().pnDodajTowar->click();
    ASSERT_EQ(boxes->messages().size(), 2);
    EXPECT_EQ(boxes->texts().value(1), QStringLiteral("Zapisać zmiany w dokumencie?"));
    EXPECT_EQ(ile("SELECT COUNT(*) FROM TOWARY WHERE IDENT = 'nowy'"), 0);
}

// ================================================================= groups

TEST_F(Kartoteki, GroupsAddRenameAssignAndDelete)
{
    kontrahent(QStringLiteral("K1"), QStringLiteral("Firma 1"));
    odswiez();
    // A new group, then the same identifier again.
    for (int i = 0; i < 2; ++i) {
        wDialogu<TDlg_Grupa>([](TDlg_Grupa* d) {
            d->DB_Ident->setText(QStringLiteral("HURT"));
            d->DB_Opis->setText(QStringLiteral("Hurtownie"));
            d->btnOK->click();
            // On the second pass the identifier already exists and the card stays open, so it is
            // cancelled to let the click return.
            if (d->isVisible())
                d->btnAnuluj->click();
        });
        tab().MenuItem1Click(nullptr);
    }
    // Only the second pass brings a message, and the table holds one group.
    EXPECT_EQ(boxes->texts(), QStringList{"Grupa o takim identyfikatorze już istnieje !"});
    EXPECT_EQ(ile("SELECT COUNT(*) FROM GRUPYK"), 1);
    // The invoice editor's group box must offer the new group without a restart.
    EXPECT_GE(Zakladka<TTabWystaw>(*w()).CB_Grupy_K->findText(QStringLiteral("HURT")), 0);

    // The contractor into it.
    ASSERT_TRUE(e()->L_Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("K1")));
    wDialogu<TForm_Grupy_Przydziel>([](TForm_Grupy_Przydziel* d) {
        EXPECT_EQ(d->Label2->text(), QStringLiteral("Firma 1"));
        ASSERT_EQ(d->ListBox1->count(), 1);
        d->ListBox1->item(0)->setSelected(true);
        // Moves the selected group from the available to the assigned ones; the membership is
        // written to the table when the window is confirmed.
        d->btnAdd->click();
        EXPECT_EQ(d->ListBox2->count(), 1);
        d->btnOK->click();
    });
    tab().btnPrzydzielClick(nullptr);
    EXPECT_EQ(wartosc("SELECT ID_GRUPY FROM GRUPY_KONTR WHERE ID_KONTRAHENTA = 'K1'").toString(),
              QStringLiteral("HURT"));

    // Renamed in the list window: the membership follows.
    wDialogu<TForm_Grupy_Arch>([](TForm_Grupy_Arch* okno) {
        // The inner dialog's handler is set from within the outer window's, just before the button
        // that opens it.
        wDialogu<TDlg_Grupa>([](TDlg_Grupa* d) {
            EXPECT_EQ(d->poprzedni_ident, QStringLiteral("HURT"));
            d->DB_Ident->setText(QStringLiteral("HURTOWNIE"));
            d->btnOK->click();
        });
        okno->btnNav07->click();
        // Deleting asks twice; No to the second keeps everything.
        okno->btnNav06->click();
        okno->btnNav06->click();
        okno->btnZamknij->click();
    });
    boxes->clear();
    // The answers are used in the order they are queued: Yes and No for the first deletion, which
    // keeps the group, then Yes twice for the second. They are queued after clear() and before the
    // window opens.
    boxes->answer(k7::MessageButton::Yes);
    boxes->answer(k7::MessageButton::No);
    boxes->answer(k7::MessageButton::Yes);
    boxes->answer(k7::MessageButton::Yes);
    tab().MenuItem2Click(nullptr);
    // The question about assigned contractors is asked for the group under its new name, which
    // shows that the membership followed the rename.
    EXPECT_EQ(boxes->texts(),
              (QStringList{"Czy na pewno usunąć wybraną pozycję ?",
                           "Do tej grupy przypisani są kontrahenci. Czy na pewno chcesz usunąć wpisy "
                           "kontrahent-grupa ?",
                           "Czy na pewno usunąć wybraną pozycję ?",
                           "Do tej grupy przypisani są kontrahenci. Czy na pewno chcesz usunąć wpisy "
                           "kontrahent-grupa ?"}));
    EXPECT_EQ(ile("SELECT COUNT(*) FROM GRUPYK"), 0);
    EXPECT_EQ(ile("SELECT COUNT(*) FROM GRUPY_KONTR"), 0);
}

// Links are handed to a recording launcher, so the test opens nothing on the desktop and can read
// what would have been opened. Of the four clicks only two may reach it.
TEST_F(Kartoteki, ContractorLinksOpenThroughTheDesktop)
{
    k7::RecordingLauncher launcher;
    // install() returns the launcher in use before. It must be put back, as the recording one
    // lives on this function's stack and dies with it.
    k7::Launcher* poprzedni = k7::Launcher::install(&launcher);
    wDialogu<Tn_kontr>([this](Tn_kontr* d) {
        d->DB_Email->setText(QStringLiteral("jan@firma.pl"));
        d->SpeedButton1->click();
        // The question mark would add a mail header, a hidden copy here, so this click must open
        // nothing.
        d->DB_Email->setText(QStringLiteral("jan@firma.pl?bcc=obcy@x.pl"));
        d->SpeedButton1->click();
        d->DB_WWW->setText(QStringLiteral("www.firma.pl/o nas"));
        d->SpeedButton3->click();
        // Line breaks are control characters, so this link is refused as well.
        d->DB_SKYPE->setText(QStringLiteral("jan\r\nx"));
        d->SpeedButton4->click();
        boxes->answer(k7::MessageButton::No); // the typed card is dropped
        d->Panel1->click();
    });
    tab().pnDodajKontrahenta->click();
    k7::Launcher::install(poprzedni);
    // The address is compared in its readable form, in which the blank is shown as typed.
    EXPECT_EQ(launcher.openedUrls(), (QStringList{"mailto:jan@firma.pl", "http://www.firma.pl/o nas"}));
}

} // namespace

namespace {

// The chosen favourite must outlast a refill of its box. It is set in two ways: through the
// setters before the page is shown, and by picking an entry in the box.
TEST_F(Kartoteki, FavouritesSurviveTheirBoxBeingRefilled)
{
    kontrahent(QStringLiteral("K1"));
    exec("INSERT INTO TOWARY (IDENT) VALUES ('T1')");
    odswiez();
    tab().UstawUlubionegoKontrahenta(QStringLiteral("K1"));
    tab().UstawUlubionyTowar(QStringLiteral("<brak>"));
    w()->PageControl1->setCurrentIndex(3);
    EXPECT_EQ(tab().cbUlubionyKontrahent->currentText(), QStringLiteral("K1"));
    // The entry for no favourite stands first in the list.
    EXPECT_EQ(tab().cbUlubionyKontrahent->itemText(0), QStringLiteral("<brak>"));
    tab().SpeedButton19->click();
    EXPECT_EQ(tab().UlubionyKontrahent(), QStringLiteral("K1"));
    w()->PageControl1->setCurrentIndex(4);
    tab().cbUlubionyTowar->setCurrentIndex(tab().cbUlubionyTowar->findText(QStringLiteral("T1")));
    // Picking an entry takes effect at once, with no button pressed.
    EXPECT_EQ(tab().UlubionyTowar(), QStringLiteral("T1"));
    tab().SpeedButton21->click();
    EXPECT_EQ(tab().cbUlubionyTowar->currentText(), QStringLiteral("T1"));
}

} // namespace

// ================================================================= typed numbers and tax numbers

TEST_F(Kartoteki, GoodsPricesTypedWithAPointOrThousandsApartAreStoredAndOthersRefusedByName)
{
    w()->PageControl1->setCurrentIndex(4);
    struct P
    {
        bool brutto; // typed into the gross box
        const char* tekst;
    };
    // The forms tried are comma, point, a blank and a non-breaking blank between thousands. All
    // lead to the same row: 1847,35 at 23% is 2272,2405, rounded to 2272,24, and 2272,24 divided
    // by 1,23 is 1847,3496, rounded to 1847,35.
    const P przypadki[] = {{false, "1847,35"},       {false, "1847.35"}, {false, "1 847,35"},
                           {false, "1\u00a0847,35"}, {true, "2272.24"},  {true, "2 272,24"}};
    int n = 0;
    for (const P& p : przypadki) {
        const QString ident = QStringLiteral("T%1").arg(++n);
        boxes->clear();
        wDialogu<TfrDodajTowar>([&](TfrDodajTowar* d) {
            d->edtIdent->setText(ident);
            d->cbbStawkaVat->setEditText(QStringLiteral("23"));
            if (p.brutto)
                d->rbBrutto->click();
            (p.brutto ? d->edtBrutto : d->edtNetto)->setText(QString::fromUtf8(p.tekst));
            // Confirmed without Enter in the price box, so the save has to compute the other price
            // itself.
            d->pnlbtnOk->click();
            if (d->isVisible()) {
                ADD_FAILURE() << p.tekst << " was not saved";
                d->reject();
            }
        });
        tab().pnDodajTowar->click();
        EXPECT_TRUE(boxes->texts().isEmpty()) << p.tekst << ": " << boxes->texts().join(" / ").toStdString();
        EXPECT_EQ(
            wartosc("SELECT NETTO || '|' || BRUTTO FROM TOWARY WHERE IDENT = :I", {{"I", ident}}).toString(),
            QStringLiteral("1847.3500|2272.2400"))
            << p.tekst;
    }

    // Anything else is refused by the box's name at Enter and again at "OK", and stays for correction;
    // nothing is stored.
    for (const P& p : {P{false, "1847,35x"}, P{false, "1.847,35"}, P{true, "2272,24 zł"}}) {
        // A letter behind the number, a point for thousands together with a decimal comma, and a
        // currency name.
        boxes->clear();
        wDialogu<TfrDodajTowar>([&](TfrDodajTowar* d) {
            d->edtIdent->setText(QStringLiteral("ZLY"));
            if (p.brutto)
                d->rbBrutto->click();
            QLineEdit* pole = p.brutto ? d->edtBrutto : d->edtNetto;
            pole->setText(QString::fromUtf8(p.tekst));
            QTest::keyClick(pole, Qt::Key_Return);
            d->pnlbtnOk->click();
            EXPECT_TRUE(d->isVisible()) << p.tekst;
            EXPECT_EQ(pole->text(), QString::fromUtf8(p.tekst));
            boxes->answer(k7::MessageButton::No); // "Anuluj" asks about the typed card: dropped
            d->pnlbtnAnuluj->click();
        });
        tab().pnDodajTowar->click();
        const QString etykieta = p.brutto ? QStringLiteral("Brutto") : QStringLiteral("Wartość netto");
        const QString oczekiwany =
            QStringLiteral("Pole \"%1\": \"%2\" nie jest liczbą.\nProszę wpisać liczbę, "
                           "na przykład 1847,35.")
                .arg(etykieta, QString::fromUtf8(p.tekst));
        // The same refusal twice, from Enter and from the save, then the question asked on
        // cancelling.
        EXPECT_EQ(boxes->texts(),
                  QStringList({oczekiwany, oczekiwany, QStringLiteral("Zapisać zmiany w dokumencie?")}))
            << p.tekst;
        EXPECT_EQ(boxes->records().value(0).caption, QStringLiteral("Uwaga"));
        EXPECT_EQ(ile("SELECT COUNT(*) FROM TOWARY WHERE IDENT = 'ZLY'"), 0) << p.tekst;
    }
}

// The tax number is only warned about: the card is saved either way, and the text reaches the
// table and the printout with the blanks, dashes and prefix the user typed.
TEST_F(Kartoteki, AnEuVatNumberGetsNoPolishWarningAndEveryCardSavesTheNumberAsTyped)
{
    w()->PageControl1->setCurrentIndex(3);
    struct P
    {
        const char* nip;
        const char* kraj;
        bool ostrzezenie;
    };
    const P przypadki[] = {
        {"DE811569869", "Niemcy", false},
        {"DE 811 569 869", "", false},         // another prefix is an EU number wherever the party is
        {"811569869", "Niemcy", false},        // abroad without a prefix: rules the program does not know
        {"DE8", "Niemcy", true},               // too short for an EU number
        {"DE811569869!", "Niemcy", true},      // not letters and digits
        {"PL 123-456-32-18", "Polska", false}, // a Polish NIP with its prefix, blanks and dashes
        {"PL1234563217", "Niemcy", true},      // "PL" is Polish, checked wherever the party is
        {"123-456-32-17", "", true},
        {"811569869", "Polska", true},
    };
    int n = 0;
    for (const P& p : przypadki) {
        const QString ident = QStringLiteral("K%1").arg(++n);
        boxes->clear();
        wDialogu<Tn_kontr>([&](Tn_kontr* d) {
            d->DB_Ident->setText(ident);
            // The country is set before the number, because for a number without a prefix it
            // decides whether the Polish rule applies.
            d->DB_Kraj->setText(QString::fromUtf8(p.kraj));
            d->DB_NIP->setText(QString::fromUtf8(p.nip));
            QTest::keyClick(d->DB_NIP, Qt::Key_Return);
            d->btnPrzywroc->click();
            if (d->isVisible()) {
                ADD_FAILURE() << p.nip << " was not saved";
                d->reject();
            }
        });
        tab().pnDodajKontrahenta->click();
        // The number is confirmed with Enter and then saved, yet one warning is expected: the save
        // does not repeat what was already said about the same text.
        EXPECT_EQ(boxes->texts(), p.ostrzezenie ? QStringList{"Numer NIP nie jest poprawny!"} : QStringList())
            << p.nip << " " << p.kraj;
        EXPECT_EQ(wartosc("SELECT NIP FROM KONTRAHENCI WHERE IDENT = :I", {{"I", ident}}).toString(),
                  QString::fromUtf8(p.nip));
    }

    // The parties' block of the invoice prints the number as typed.
    e()->Kontrahenci->refresh();
    ASSERT_TRUE(e()->Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("K1")));
    QStringList blok;
    wydruk::NumeryITelefony(blok, *e()->Kontrahenci);
    EXPECT_EQ(blok.value(0), QStringLiteral("NIP: DE811569869"));

    // Straight from a wrong number to "OK": the warning comes once, from the save, and the card is saved.
    boxes->clear();
    wDialogu<Tn_kontr>([](Tn_kontr* d) {
        d->DB_Ident->setText(QStringLiteral("Prosto"));
        d->DB_NIP->setFocus();
        d->DB_NIP->setText(QStringLiteral("1234563217"));
        // click() alone does not move the focus, so it is set by hand to make the number box lose
        // it, as it would under a real mouse click.
        d->btnPrzywroc->setFocus(Qt::MouseFocusReason);
        d->btnPrzywroc->click();
        if (d->isVisible()) {
            ADD_FAILURE() << "the card was not saved";
            d->reject();
        }
    });
    tab().pnDodajKontrahenta->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Numer NIP nie jest poprawny!"});
    EXPECT_EQ(ile("SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = 'Prosto'"), 1);
}

// The discount is a whole number of percent. Other texts are refused with the field's label and
// stay in the box, and one open card is used throughout, so the good value is saved after two
// refusals.
TEST_F(Kartoteki, AContractorsDiscountThatIsNoWholeNumberIsRefusedByName)
{
    w()->PageControl1->setCurrentIndex(3);
    wDialogu<Tn_kontr>([this](Tn_kontr* d) {
        d->DB_Ident->setText(QStringLiteral("Rabatowy"));
        // "5,5" is a number but not a whole one, and "pięć" is no number at all; both get the same
        // message.
        for (const char* zly : {"5,5", "pięć"}) {
            // Cleared inside the loop, so each wrong text is compared with its own single message.
            boxes->clear();
            d->DB_Rabat->setText(QString::fromUtf8(zly));
            d->btnPrzywroc->click();
            EXPECT_TRUE(d->isVisible()) << zly;
            EXPECT_EQ(d->DB_Rabat->text(), QString::fromUtf8(zly));
            EXPECT_EQ(
                boxes->texts(),
                QStringList{QStringLiteral("Pole \"Rabat [%]\": \"%1\" nie jest liczbą całkowitą.\nProszę "
                                           "wpisać liczbę, na przykład 5.")
                                .arg(QString::fromUtf8(zly))});
            EXPECT_EQ(ile("SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = 'Rabatowy'"), 0);
        }
        // Blanks around the number are ignored, and 5 is stored.
        d->DB_Rabat->setText(QStringLiteral(" 5 "));
        d->btnPrzywroc->click();
        if (d->isVisible()) {
            ADD_FAILURE() << "the contractor was not saved";
            d->reject();
        }
    });
    tab().pnDodajKontrahenta->click();
    EXPECT_EQ(ile("SELECT RABAT FROM KONTRAHENCI WHERE IDENT = 'Rabatowy'"), 5);
}
