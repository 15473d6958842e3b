// The advance-invoice choice: the list of stored advance invoices, a continuation and a final
// settlement copied into the editor with the chain's paid sum, a chain walk that ends on loops, and
// the refusals of the dialog.

#include "editor/TabWystaw.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "data/Numeracja.h"
#include "data/PodzialZaliczki.h"
#include "editor/WbrFktZaliczkowa.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/RadioGroup.h"
#include "support/ScriptedMessages.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

namespace {

TEST(SumaZaliczek, WalksBackAndEndsOnMissingNumbersAndLoops)
{
    using Lancuch = std::map<QString, OgniwoZaliczki>;
    const auto suma = [](const Lancuch& l, const char* od) {
        return SumaZaliczek(QString::fromLatin1(od),
                            [&l](const QString& nr) -> std::optional<OgniwoZaliczki> {
                                const auto i = l.find(nr);
                                return i == l.end() ? std::nullopt : std::optional<OgniwoZaliczki>(i->second);
                            });
    };
    const Lancuch prosty{{"A", {100, ""}}, {"B", {200, "A"}}, {"C", {300, "B"}}};
    EXPECT_DOUBLE_EQ(suma(prosty, "C"), 600);
    EXPECT_DOUBLE_EQ(suma(prosty, "B"), 300);
    EXPECT_DOUBLE_EQ(suma(prosty, "A"), 100);
    EXPECT_DOUBLE_EQ(suma(prosty, "X"), 0);
    EXPECT_DOUBLE_EQ(suma({{"B", {200, "A"}}, {"C", {300, "B"}}}, "C"), 500) << "a deleted first invoice";
    EXPECT_DOUBLE_EQ(suma({{"A", {100, "B"}}, {"B", {200, "A"}}}, "B"), 300) << "two that name each other";
    EXPECT_DOUBLE_EQ(suma({{"A", {100, "A"}}}, "A"), 100) << "one that names itself";
    EXPECT_DOUBLE_EQ(suma({{"A", {100, "C"}}, {"B", {200, "A"}}, {"C", {300, "B"}}}, "C"), 600);
}

// The split of an amount received over the order's rates: each share but the last rounded to grosze, the
// last the rest; the VAT of a share drawn from it.
TEST(PodzialZaliczki, SharesRoundedAndTheLastTakesTheRest)
{
    const auto tekst = [](const PodzialZaliczki& p) {
        QStringList t;
        for (const UdzialStawki& u : p)
            t << u.vat + ' ' + QString::number(u.brutto, 'f', 2) + '/' + QString::number(u.kwotaVat, 'f', 2) +
                     '/' + QString::number(u.netto, 'f', 2);
        return t.join(QStringLiteral(", "));
    };
    struct Przypadek
    {
        const char* opis;
        std::vector<SumaStawki> zamowienie;
        double wplacono;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        // 4 000 x 9 088,96 / 9 750,35 = 3 728,666… -> 3 728,67 (VAT x 23/123 = 697,226… -> 697,23).
        {"two rates",
         {{"23", 7389.40, 1699.56, 9088.96}, {"8", 612.40, 48.99, 661.39}},
         4000,
         "23 3728.67/697.23/3031.44, 8 271.33/20.10/251.23"},
        // Each third 33,333… -> 33,33; the last 33,34.
        {"three equal rates",
         {{"23", 0, 0, 123}, {"8", 0, 0, 123}, {"zw.", 0, 0, 123}},
         100,
         "23 33.33/6.23/27.10, 8 33.33/2.47/30.86, zw. 33.34/0.00/33.34"},
        {"no gross to share by",
         {{"23", 0, 0, 0}, {"8", 0, 0, 0}},
         50,
         "23 0.00/0.00/0.00, 8 50.00/3.70/46.30"},
        {"no rates", {}, 50, ""},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(tekst(PodzielZaliczke(p.zamowienie, p.wplacono)), QString::fromUtf8(p.wynik)) << p.opis;

    // The final settlement: the order as it states its rates less the advances, rate by rate; a rate only an
    // advance had stays negative.
    const std::vector<SumaStawki> zamowienie{{"23", 7389.40, 1699.56, 9088.96}, {"8", 650, 52, 702}};
    EXPECT_EQ(
        tekst(RozliczenieKoncowe(zamowienie, {PodzielZaliczke(zamowienie, 4000), {{"5", 10, 0.48, 9.52}}})),
        "23 5375.76/1005.22/4370.54, 8 415.20/30.76/384.44, 5 -10.00/-0.48/-9.52");
    // The change of a split over a corrected order: the same amount, so its gross rows add up to 0,00.
    EXPECT_EQ(tekst(ZmianaPodzialu(PodzielZaliczke({{"23", 0, 0, 9088.96}, {"8", 0, 0, 661.39}}, 4000),
                                   PodzielZaliczke(zamowienie, 4000))),
              "23 -15.47/-2.89/-12.58, 8 15.47/1.14/14.33");
}

class Zaliczkowa : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        oknotest::kopiujBazy(folder);
        okno = std::make_unique<oknotest::Okno>();
        okno->pokaz();
        db = e()->DB;
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('FIRMA', 'Firma', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('KLIENT', 'Klient')");
        zaliczka("1/ZAL", "", 100, 900);
        zaliczka("2/ZAL", "1/ZAL", 200, 500);
        zaliczka("3/ZAL", "2/ZAL", 300, 400);
        exec("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, "
             "KWOTAVAT, BRUTTO, "
             "RABATPR, WYDANO) VALUES ('2/ZAL', 1, 'Projekt', 1, '23', 'szt.', 90, 90, 20.7, 110.7, 10, 0)");
        exec("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, "
             "KWOTAVAT, BRUTTO, "
             "RABATPR, WYDANO) VALUES ('2/ZAL', 2, 'Montaż', 3, '23', 'szt.', 81.3, 27.1, 18.7, 100, 0, 0)");
        for (k7::db::Table* t : {e()->Sprzedawcy, e()->Kontrahenci, e()->Faktury_zal})
            t->refresh();
        // A working line typed in this session, which the copy replaces.
        e()->pozycje->append();
        e()->pozycje->fieldByName("LP")->setAsInteger(1);
        e()->pozycje->fieldByName("NAZWA")->setAsString("stara");
        e()->pozycje->fieldByName("ILOSC")->setAsFloat(1);
        e()->pozycje->fieldByName("NETTO_JEDN")->setAsFloat(5);
        e()->pozycje->fieldByName("VAT")->setAsString("23");
        e()->pozycje->post();
        Zakladka<TTabWystaw>(*w()).checkLiczOdNetto->setChecked(false);
        Zakladka<TTabWystaw>(*w()).ED_NrFaktury->setText(QStringLiteral("4/03/2024/ZAL"));
        boxes->clear();
        dlg = std::make_unique<TfrDlgWbrFktZaliczkowa>(&Zakladka<TTabWystaw>(*w()));
    }
    void TearDown() override { dlg.reset(); }

    void zaliczka(const char* nr, const char* pod, double wplacono, double pozostalo)
    {
        exec("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
             "BRUTTO, "
             "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAMOWIENIE, MIES_SP, MIEJSCE_WYST, WALUTA, "
             "KURS, UWAGI, "
             "WPLACONO, POZOSTALO, NR_POD) VALUES (:NR, 'FIRMA', 'KLIENT', 6, 813, 186.99, 999.99, "
             "'2024-02-01', "
             "'2024-02-15', '2024-01-31', '14 dni', 'przelewem', 'ZAM 7', 1, 'Kraków', 'EUR', 4.3, 'uwagi', "
             ":W, :P, :POD)",
             {{"NR", nr}, {"W", wplacono}, {"P", pozostalo}, {"POD", pod}});
    }

    TForm_Engine_FireBird* e() const { return (*okno)->Engine; }
    TForm_MainFaktury* w() const { return okno->okno; }
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }

    // Shows the dialog as the kind handler does, makes the choice and presses OK.
    void wybierz(int rodzaj, const QString& numer)
    {
        dlg->show();
        dlg->rgRodzajFakturyZal->setItemIndex(rodzaj);
        if (!numer.isEmpty()) {
            const auto items = dlg->lstWybierzFakture->findItems(numer, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << numer.toStdString();
            dlg->lstWybierzFakture->setCurrentItem(items[0]);
            dlg->lstWybierzFaktureClick(dlg->lstWybierzFakture);
        }
        dlg->btnOk->click();
    }

    k7test::ScriptedMessages boxes;
    std::unique_ptr<oknotest::Okno> okno;
    std::unique_ptr<TfrDlgWbrFktZaliczkowa> dlg;
    k7::db::Connection* db = nullptr;
};

TEST_F(Zaliczkowa, ShowingListsEveryAdvanceInvoiceAndStartsOnNowa)
{
    dlg->show();
    EXPECT_EQ(dlg->windowTitle(), "Zaliczkowa");
    EXPECT_EQ(dlg->lstWybierzFakture->count(), 3);
    EXPECT_EQ(dlg->rgRodzajFakturyZal->ItemIndex(), 0);
    EXPECT_FALSE(dlg->lstWybierzFakture->isEnabled());
    EXPECT_EQ(dlg->height(), 115);
    dlg->rgRodzajFakturyZal->setItemIndex(2);
    EXPECT_TRUE(dlg->lstWybierzFakture->isEnabled());
    EXPECT_EQ(dlg->height(), 380);

    // OK with no invoice picked: the box, and the dialog stays open with nothing changed.
    dlg->btnOk->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Należy wybrać fakturę z listy!"});
    EXPECT_EQ(boxes->messages()[0].caption, "Info!");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek);

    // Anuluj changes nothing.
    Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek = true;
    dlg->btnAnuluj->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek);
}

TEST_F(Zaliczkowa, OpensAtASizeThatShowsTheRadioGroupAndTheList)
{
    // Larger fonts than the design's: the fixed dialog grows rather than squashing its controls.
    QFont duza = dlg->font();
    duza.setPointSizeF(duza.pointSizeF() * 2);
    dlg->setFont(duza);
    dlg->show();
    const auto widac = [this](QWidget* k) {
        const QRect r(k->mapTo(dlg.get(), QPoint(0, 0)), k->size());
        return k->isVisible() && dlg->rect().contains(r) && k->height() >= k->minimumSizeHint().height();
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(widac(dlg->rgRodzajFakturyZal->button(i))) << i;
    EXPECT_TRUE(widac(dlg->btnOk));
    EXPECT_TRUE(widac(dlg->btnAnuluj));
    // A mouse user makes a final settlement: the list of advances comes into view, the buttons stay.
    QTest::mouseClick(dlg->rgRodzajFakturyZal->button(2), Qt::LeftButton);
    EXPECT_EQ(dlg->rgRodzajFakturyZal->itemIndex(), 2);
    EXPECT_TRUE(widac(dlg->lstWybierzFakture));
    EXPECT_GE(dlg->lstWybierzFakture->height(), 3 * dlg->lstWybierzFakture->fontMetrics().height());
    EXPECT_TRUE(widac(dlg->btnOk));
}

TEST_F(Zaliczkowa, ContinuationCopiesThePickedInvoiceAndSumsTheChain)
{
    wybierz(1, QStringLiteral("2/ZAL"));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    TForm_MainFaktury* o = w();
    EXPECT_FALSE(Zakladka<TTabWystaw>(*o).rozliczenie_zaliczek);
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).edtPoprzedniaFktZal->text(), "2/ZAL");
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_NrFaktury->text(), "2/ZAL");
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).CB_Rodzaj->currentIndex(), 6);
    EXPECT_FALSE(Zakladka<TTabWystaw>(*o).ED_Wplacono2->isHidden());
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*o).suma_zaliczek, 300);
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_Wplacono2->text(), "300");
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*o).do_zaplaty, 500);
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_Wplacono->text(), "500");
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*o).suma_brutto, 999.99);
    EXPECT_NEAR(Zakladka<TTabWystaw>(*o).pozostalo, 199.99, 1e-9)
        << "the gross total less this payment and the chain's";
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).CB_Sprzedawcy->currentText(), "FIRMA");
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).CB_Kontrahenci->currentText(), "KLIENT");
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).DateTimePicker1->date(), QDate::currentDate());
    // Its own dates, not the picked invoice's: received today, due 14 days on by the copied term.
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).DateTimePicker2->date(), QDate::currentDate().addDays(14));
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).DateTimePicker3->date(), QDate::currentDate());
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).CB_FormaPl->currentText(), "przelewem");
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).CB_Waluta->currentText(), "EUR");
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_Kurs->text(), "4,3");
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_Zamowienie->text(), "ZAM 7");
    EXPECT_TRUE(Zakladka<TTabWystaw>(*o).checkMs->isChecked());
    EXPECT_TRUE(Zakladka<TTabWystaw>(*o).ED_Slownie->text().endsWith("99/100"))
        << Zakladka<TTabWystaw>(*o).ED_Slownie->text().toStdString();

    // The lines replace the working lines, with the unit gross price and the discount recovered.
    k7::db::Query l(e()->DB2, QStringLiteral("SELECT * FROM POZYCJE ORDER BY LP"));
    l.open();
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(l.fieldByName("NAZWA")->asString(), "Projekt");
    EXPECT_DOUBLE_EQ(l.fieldByName("RABAT")->asFloat(), 10);
    EXPECT_EQ(l.fieldByName("RABATOLD")->asInteger(), 10);
    l.next();
    EXPECT_DOUBLE_EQ(l.fieldByName("BRUTTO_JEDN")->asFloat(), 33.33);
    EXPECT_DOUBLE_EQ(l.fieldByName("BRUTTO")->asFloat(), 99.99) << "recomputed from the rounded unit price";
}

TEST_F(Zaliczkowa, FinalSettlementMarksTheChainAndKeepsNumberAndKind)
{
    Zakladka<TTabWystaw>(*w()).CB_Rodzaj->setCurrentIndex(0);
    wybierz(2, QStringLiteral("3/ZAL"));
    EXPECT_TRUE(Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek);
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*w()).suma_zaliczek, 600);
    // It asks for what the advances left of the order, 999,99 - 600,00; nothing of it is paid with it yet.
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*w()).do_zaplaty, 0);
    EXPECT_NEAR(Zakladka<TTabWystaw>(*w()).pozostalo, 399.99, 1e-9);
    EXPECT_NE(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text(), "3/ZAL") << "the picked number is not taken";
    EXPECT_EQ(Zakladka<TTabWystaw>(*w()).CB_Rodzaj->currentIndex(), 0);
    const auto rodzina =
        RodzinaDlaOperacji(OperacjaNumeru::WyborRodzaju, false, "faktura zaliczkowa", "faktura zaliczkowa",
                           Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek);
    ASSERT_TRUE(rodzina);
    EXPECT_EQ(rodzina->sufiks, "/ZALK");

    // Picking the first of the chain sums it alone; then "Nowa" clears the chain.
    wybierz(1, QStringLiteral("1/ZAL"));
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*w()).suma_zaliczek, 100);
    EXPECT_FALSE(Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek);
    wybierz(0, QString());
    EXPECT_FALSE(Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek);
    EXPECT_TRUE(Zakladka<TTabWystaw>(*w()).edtPoprzedniaFktZal->text().isEmpty());
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*w()).suma_zaliczek, 0);
    EXPECT_TRUE(Zakladka<TTabWystaw>(*w()).ED_Wplacono2->isHidden());
}

TEST_F(Zaliczkowa, PickingTheKindAsksAndNumbersTheFinalSettlementWithZalk)
{
    QTimer::singleShot(0, [this] {
        TfrDlgWbrFktZaliczkowa* d = Zakladka<TTabWystaw>(*w()).frDlgWbrFktZaliczkowa;
        if (!d)
            return;
        d->rgRodzajFakturyZal->setItemIndex(2);
        d->lstWybierzFakture->setCurrentItem(
            d->lstWybierzFakture->findItems("3/ZAL", Qt::MatchExactly).value(0));
        d->btnOk->click();
    });
    Zakladka<TTabWystaw>(*w()).CB_Rodzaj_Tmp->setCurrentIndex(
        Zakladka<TTabWystaw>(*w()).CB_Rodzaj_Tmp->findText("faktura zaliczkowa"));
    Zakladka<TTabWystaw>(*w()).CB_Rodzaj_TmpChange(Zakladka<TTabWystaw>(*w()).CB_Rodzaj_Tmp);
    ASSERT_TRUE(Zakladka<TTabWystaw>(*w()).frDlgWbrFktZaliczkowa);
    EXPECT_FALSE(Zakladka<TTabWystaw>(*w()).frDlgWbrFktZaliczkowa->isVisible());
    EXPECT_TRUE(Zakladka<TTabWystaw>(*w()).rozliczenie_zaliczek);
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*w()).suma_zaliczek, 600);
    EXPECT_TRUE(Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text().endsWith("/ZALK"))
        << Zakladka<TTabWystaw>(*w()).ED_NrFaktury->text().toStdString();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

// "Nowa" on the advance kind, and the advance kind chosen again, ask new / continuation / final
// settlement as the first choice of the kind does.
TEST_F(Zaliczkowa, NowaAndChoosingTheKindAgainAskWhichAdvance)
{
    TTabWystaw& t = Zakladka<TTabWystaw>(*w());
    int pytania = 0;
    // Answers the next advance dialog with a continuation of the given invoice.
    auto odpowiedz = [&](const char* numer) {
        QTimer::singleShot(0, [&, numer] {
            TfrDlgWbrFktZaliczkowa* d = t.frDlgWbrFktZaliczkowa;
            if (!d || !d->isVisible())
                return;
            ++pytania;
            d->rgRodzajFakturyZal->setItemIndex(1);
            d->lstWybierzFakture->setCurrentItem(
                d->lstWybierzFakture->findItems(QString::fromLatin1(numer), Qt::MatchExactly).value(0));
            d->btnOk->click();
        });
    };
    const int zaliczkowa = t.CB_Rodzaj_Tmp->findText("faktura zaliczkowa");
    odpowiedz("1/ZAL");
    t.CB_Rodzaj_Tmp->setCurrentIndex(zaliczkowa);
    emit t.CB_Rodzaj_Tmp->activated(zaliczkowa);
    ASSERT_EQ(pytania, 1);
    EXPECT_EQ(t.edtPoprzedniaFktZal->text(), "1/ZAL");

    // "Nowa" keeps the kind and asks again; the typed lines are dropped first.
    boxes->answer(k7::MessageButton::No);
    odpowiedz("2/ZAL");
    t.btnNowa->click();
    EXPECT_EQ(pytania, 2);
    EXPECT_EQ(t.CB_Rodzaj_Tmp->currentText(), "faktura zaliczkowa");
    EXPECT_EQ(t.edtPoprzedniaFktZal->text(), "2/ZAL");
    EXPECT_DOUBLE_EQ(t.suma_zaliczek, 300);

    // The same kind chosen again.
    odpowiedz("3/ZAL");
    emit t.CB_Rodzaj_Tmp->activated(zaliczkowa);
    EXPECT_EQ(pytania, 3);
    EXPECT_EQ(t.edtPoprzedniaFktZal->text(), "3/ZAL");
    EXPECT_TRUE(t.ED_NrFaktury->text().endsWith("/ZAL")) << t.ED_NrFaktury->text().toStdString();
}

// An advance opened in the editor shows its stored totals and their amount in words at once, whatever the
// editor held before (nothing, or another advance's lines): the first of a chain that a final settlement
// has settled (its lines locked), then the next one straight after it.
TEST_F(Zaliczkowa, AnOpenedAdvanceShowsItsStoredTotalsAndWordsAtOnce)
{
    exec("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, KWOTAVAT, "
         "BRUTTO, RABATPR, WYDANO) VALUES ('1/ZAL', 1, 'Zamówienie', 1, '23', 'szt.', 813, 813, 186.99, "
         "999.99, 0, 0)");
    exec("UPDATE FAKTURY_ZAL SET NETTO = 171.3, WARTOSCVAT = 39.4, BRUTTO = 210.7 WHERE NR_F_ZAL = '2/ZAL'");
    zaliczka("4/ZALK", "3/ZAL", 0, 399.99);
    exec("UPDATE FAKTURY_ZAL SET KONCOWA = 1 WHERE NR_F_ZAL = '4/ZALK'");
    e()->Faktury_zal->refresh();
    TTabWystaw& t = Zakladka<TTabWystaw>(*w());
    t.btnNowaClick(nullptr);
    boxes->clear();
    struct Przypadek
    {
        const char* numer;
        int linie;
        const char* sumy; // net / VAT / gross
        const char* slownie;
    };
    const Przypadek przypadki[] = {
        {"1/ZAL", 1, "813,00 / 186,99 / 999,99", "dziewięćset dziewięćdziesiąt dziewięć EUR 99/100"},
        {"2/ZAL", 2, "171,30 / 39,40 / 210,70", "dwieście dziesięć EUR 70/100"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.numer);
        ASSERT_TRUE(w()->Uslugi().edytor->OtworzDokument(Rodzina::Zaliczkowa, QString::fromUtf8(p.numer),
                                                         false, true));
        EXPECT_EQ(t.ED_NrFaktury->text(), QString::fromUtf8(p.numer));
        EXPECT_EQ(QStringList({t.ED_Netto->text(), t.ED_VAT->text(), t.ED_Brutto->text()})
                      .join(QStringLiteral(" / "))
                      .toStdString(),
                  p.sumy);
        EXPECT_EQ(t.ED_Slownie->text().toStdString(), p.slownie);
        EXPECT_EQ(e()->pozycje->rowCount(), p.linie);
        EXPECT_FALSE(t.lblBlokada->isHidden()) << "the final settlement has settled the chain";
    }
    // The order is on the net basis whatever the previous document left: 7 × 10,32 at 5 % stays 72,24 net
    // (worked out from its gross unit price 10,84 it would be 72,27).
    exec("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, KWOTAVAT, "
         "BRUTTO, RABATPR, WYDANO) VALUES ('3/ZAL', 1, 'Śruby', 7, '5', 'szt.', 72.24, 10.32, 3.61, 75.85, "
         "0, 0)");
    t.btnNowaClick(nullptr);
    t.checkLiczOdNetto->setChecked(false);
    ASSERT_TRUE(
        w()->Uslugi().edytor->OtworzDokument(Rodzina::Zaliczkowa, QStringLiteral("3/ZAL"), false, true))
        << boxes->texts().join(" | ").toStdString();
    EXPECT_TRUE(t.checkLiczOdNetto->isChecked());
    ASSERT_EQ(e()->pozycje->rowCount(), 1);
    e()->pozycje->first();
    EXPECT_NEAR(e()->pozycje->fieldByName("NETTO")->asFloat(), 72.24, 1e-9);
    EXPECT_NEAR(e()->pozycje->fieldByName("BRUTTO")->asFloat(), 75.85, 1e-9);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

// The editor shows the document's own due date, counted from its term and issue date as its save counts it,
// never the date the document before left in the picker: after the issue date changes, after each choice of
// the advance chooser and after a change of kind.
TEST_F(Zaliczkowa, TheEditorShowsTheDocumentsOwnDueDate)
{
    TTabWystaw& t = Zakladka<TTabWystaw>(*w());
    const QDate dzis = QDate::currentDate();
    const QDate wystawiona(2025, 1, 28);
    exec("UPDATE FAKTURY_ZAL SET TERMIN_PL = '7 dni' WHERE NR_F_ZAL = '2/ZAL'");
    e()->Faktury_zal->refresh();
    t.btnNowaClick(nullptr);
    boxes->clear();
    // This document: issued 2025-01-28, due in 14 days; the picker still shows the date the document before
    // it was due (today + 14).
    const auto poprzedni = [&] {
        t.CB_TerminPl->setCurrentIndex(t.CB_TerminPl->findText(QStringLiteral("14 dni")));
        t.DateTimePicker1->setDate(wystawiona);
        t.DateTimePicker2->setDate(dzis.addDays(14));
    };
    const int faktura = t.CB_Rodzaj_Tmp->findText(QStringLiteral("faktura VAT"));
    ASSERT_GE(faktura, 0);
    const struct
    {
        const char* nazwa;
        std::function<void()> krok;
        QDate termin;
    } przypadki[] = {
        {"the issue date typed",
         [&] {
             t.DateTimePicker1->setDate(wystawiona);
             emit t.DateTimePicker1->editingFinished();
         },
         QDate(2025, 2, 11)},
        {"a new chain chosen", [&] { wybierz(0, QString()); }, QDate(2025, 2, 11)},
        {"the kind changed",
         [&] {
             t.CB_Rodzaj_Tmp->setCurrentIndex(faktura);
             emit t.CB_Rodzaj_Tmp->activated(faktura);
         },
         QDate(2025, 2, 11)},
        // A continuation is issued today under the picked invoice's term.
        {"a continuation chosen", [&] { wybierz(1, QStringLiteral("2/ZAL")); }, dzis.addDays(7)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        poprzedni();
        p.krok();
        EXPECT_EQ(t.DateTimePicker2->date(), p.termin);
    }
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

TEST_F(Zaliczkowa, StoredLinksThatLoopAreCountedOnce)
{
    exec("UPDATE FAKTURY_ZAL SET NR_POD = '2/ZAL' WHERE NR_F_ZAL = '1/ZAL'");
    e()->Faktury_zal->refresh();
    wybierz(1, QStringLiteral("3/ZAL"));
    EXPECT_DOUBLE_EQ(Zakladka<TTabWystaw>(*w()).suma_zaliczek, 600);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(Zaliczkowa, AnInvoiceDeletedMeanwhileIsRefused)
{
    dlg->show();
    exec("DELETE FROM FAKTURY_ZAL WHERE NR_F_ZAL = '2/ZAL'");
    dlg->rgRodzajFakturyZal->setItemIndex(1);
    dlg->lstWybierzFakture->setCurrentItem(dlg->lstWybierzFakture->findItems("2/ZAL", Qt::MatchExactly)[0]);
    dlg->btnOk->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Należy wybrać fakturę z listy!"});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->lstWybierzFakture->count(), 2);
    EXPECT_TRUE(Zakladka<TTabWystaw>(*w()).edtPoprzedniaFktZal->text().isEmpty());
}

} // namespace
