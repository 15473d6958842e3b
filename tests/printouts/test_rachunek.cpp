// The bill on the page model: its column widths, the rows that move with the paid box, the texts the
// fill computes, long and empty documents, and a PDF as the customer reads it.

#include "editor/TabWystaw.h"
#include "printouts/faktura_fixture.h"
#include "support/Zakladki.h"

#include "data/Dokument.h"
#include "platform/system/Formats.h"
#include "printouts/QR_Rachunek.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/TabAdministracja.h"
#include "shell/UslugiOkna.h"
#include "support/Zakladki.h"

#include <QBuffer>
#include <QImage>

namespace {

using k7::report::Report;

// Encodes a single-colour picture of the given size in memory. The buffer writes straight into b,
// so b holds the whole PNG on return; the tests depend only on the width and height.
QByteArray png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray b;
    QBuffer bufor(&b);
    bufor.open(QIODevice::WriteOnly);
    img.save(&bufor, "PNG");
    return b;
}
using wydruktest::Faktura;

// Prints the document in the editor and reads the result back from the form. d(), el(), tekst()
// and gora() look at whatever QuickRep1 holds at that moment, so a test that changes the editor
// must call podglad() again before it reads. Settings made earlier in a test stay in force for its
// later prints.
class Rachunek : public Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function; without this
        // check the lines below would work on a half-built fixture.
        if (HasFatalFailure())
            return;
        rodzaj("rachunek");
        // The total is 2 × 150 + 1 × 80,50 = 380,50, the sum that the PDF test searches for.
        linie({{"Usługa projektowa", 2, 150, "zw."}, {"Konsultacja", 1, 80.5, "zw."}});
        Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    }
    // Sends the editor's current state through the same printing call for every test and fails if
    // a message box came up, showing its text. The reference is to the form's own document, so
    // copy what has to be compared across two prints.
    const k7::report::Document& podglad()
    {
        DrukujDokumentEdytora(*o, 0);
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
        return d();
    }
    const k7::report::Document& d() const { return wydruki().Rachunek().QuickRep1.document(); }
    const k7::report::PageItem* el(const char* n) const { return d().item(QString::fromLatin1(n)); }
    QString tekst(const char* n) const { return d().text(QString::fromLatin1(n)); }
    // Top of an element within its band on the page it printed on.
    double gora(const char* n, const char* pasek) const
    {
        // The first page that has the element wins, and the band is taken from that same page,
        // because both tops are measured on the page. The named band must be printed there, as its
        // pointer is used unchecked. An element on no page gives -1, which matches none of the
        // expected positions.
        for (const k7::report::Page& p : d().pages)
            if (const k7::report::PageItem* i = p.item(QString::fromLatin1(n)))
                return i->rect.top() - p.band(QString::fromLatin1(pasek))->top;
        return -1;
    }
};

// Each case switches the PKWiU code and the paid box together. Without them the name is 321 wide
// and the discount and order rows stand at 90 and 110. With them the name gives up 88 (321 − 233)
// and both rows stand 40 lower.
TEST_F(Rachunek, NameWidthFollowsThePKWiUColumnAndRowsMoveWithThePaidBox)
{
    struct Przypadek
    {
        const char* pkwiu;
        bool wplacono;
        int szerokosc, rabatGora, zamowienieGora;
    };
    Zakladka<TTabWystaw>(*o).rabat = 5;
    Zakladka<TTabWystaw>(*o).ED_Zamowienie->setText(QStringLiteral("ZAM/7/2024"));
    for (const Przypadek& c : {Przypadek{"", false, 321, 90, 110}, {"62.01", true, 233, 130, 150}}) {
        linie({{"Usługa projektowa", 2, 150, "zw.", c.pkwiu}});
        Zakladka<TTabWystaw>(*o).ED_Wplacono->setText(QStringLiteral("100"));
        // The handler is called directly, so the amount left does not depend on how the edit is
        // wired. The line is worth 2 × 150 = 300, and 100 paid leaves 200.
        Zakladka<TTabWystaw>(*o).ED_WplaconoChange(Zakladka<TTabWystaw>(*o).ED_Wplacono);
        Zakladka<TTabWystaw>(*o).checkWplacono->setChecked(c.wplacono);
        podglad();
        EXPECT_EQ(el("QRDBText5")->rect.width(), c.szerokosc) << c.pkwiu;
        // The first character of the code decides: when it is zero there is no code, and neither
        // the heading nor the value may print.
        EXPECT_EQ(d().printed(QStringLiteral("QRLabel14")), *c.pkwiu != 0);
        EXPECT_EQ(d().printed(QStringLiteral("QRDBText14")), *c.pkwiu != 0);
        EXPECT_EQ(d().printed(QStringLiteral("QRLwplacono")), c.wplacono);
        EXPECT_NEAR(gora("QRLabel2", "QRBand5"), c.rabatGora, 0.01);
        EXPECT_NEAR(gora("QRLabel57", "QRBand5"), c.zamowienieGora, 0.01);
    }
    // The form still holds the second case here, with the paid box on; the paid and left amounts
    // below rely on that.
    EXPECT_EQ(tekst("QRLabel1"), QStringLiteral("Udzielono rabatu: "));
    EXPECT_EQ(tekst("QRLabel2"), QStringLiteral("5 %"));
    EXPECT_EQ(tekst("QRLabel57"), QStringLiteral("ZAM/7/2024"));
    EXPECT_EQ(tekst("QRLwplacono"), QStringLiteral("100,00 zł"));
    EXPECT_EQ(tekst("QRLpozostalo"), QStringLiteral("200,00 zł"));
    // The bill shows no VAT: no rate, no VAT amount, and its total is the editor's gross total.
    EXPECT_EQ(tekst("QRLabel77"), Zakladka<TTabWystaw>(*o).ED_Brutto->text());
    EXPECT_EQ(tekst("QRLabel16"), QStringLiteral("Rachunek"));
}

// Loads the form by hand instead of through the editor, so the paid amount, the amount left and
// the currency are exactly what the header says. The base is given once; after each change to the
// document Wczytaj() and Przygotuj() must both run before the texts are read.
TEST_F(Rachunek, PaidLeftAndDueAreInTheDocumentsCurrency)
{
    podglad();
    // A local copy, so the changes below do not reach the editor's document. It hides the
    // fixture's d() in this test, while tekst() goes on reading the form.
    Dokument d = o->Uslugi().edytor->DokumentDoWydruku();
    UstawieniaWydruku u = o->UstawieniaWydrukow();
    u.zadanie.drukujWplacono = true;
    d.naglowek.wplacono = 100;
    d.naglowek.pozostalo = 200;
    TQR_Rachunek& forma = wydruki().Rachunek();
    forma.UstawBaze(*e());
    forma.Wczytaj(d, u);
    forma.Przygotuj();
    EXPECT_EQ(tekst("QRLwplacono"), QStringLiteral("100,00 zł"));
    EXPECT_EQ(tekst("QRLpozostalo"), QStringLiteral("200,00 zł"));
    // Only the currency changes. The amounts stay 100 and 200, so the expected text shows a new
    // unit and no conversion.
    d.naglowek.waluta = QStringLiteral("EUR");
    forma.Wczytaj(d, u);
    forma.Przygotuj();
    EXPECT_EQ(tekst("QRLwplacono"), QStringLiteral("100,00 EUR"));
    // The amount due is in the document's currency, as on the VAT invoice.
    EXPECT_EQ(tekst("QRLabel79"),
              k7::floatToStrF(d.naglowek.brutto, k7::FloatFormat::Number, 15, 2) + " EUR");
}

TEST_F(Rachunek, HeaderTextsBuyerLinesAndClosingFrame)
{
    // Payment form: from 20 characters centred at 405, shorter ones under their caption.
    for (const char* forma : {"przelewem 14 dni ABC", "przelewem 14 dni AB"}) {
        // The two texts have 20 and 19 characters, one on each side of the limit.
        Zakladka<TTabWystaw>(*o).CB_FormaPl->setEditText(QString::fromUtf8(forma));
        podglad();
        const bool dluga = QString::fromUtf8(forma).size() >= 20;
        // Measured from QRLabel10 and not from the page edge, so the page margin does not enter
        // the numbers.
        EXPECT_NEAR(el("QRLabel39")->rect.left() - el("QRLabel10")->rect.left(), dluga ? 405 : 432, 0.01);
        EXPECT_EQ(wydruki().Rachunek().QRLabel39.alignment(), dluga ? Qt::AlignHCenter : Qt::AlignLeft);
    }
    // Payment term: "Inne" is always the due date; "7 dni" is text only with chkData.
    Zakladka<TTabWystaw>(*o).DateTimePicker1->setDate(QDate(2024, 2, 27));
    struct Termin
    {
        const char* tekst;
        bool chkData;
        const char* druk;
    };
    for (const Termin& t : {Termin{"Inne", true, "05.03.2024"},
                            {"7 dni", false, "05.03.2024"},
                            {"7 dni", true, "7 dni"},
                            {"Zgodnie z umową", false, "Zgodnie z umową"}}) {
        Zakladka<TTabWystaw>(*o).CB_TerminPl->setEditText(QString::fromUtf8(t.tekst));
        // Set after the term, so that the expected date is in place at printing whatever the
        // change of term did to it.
        Zakladka<TTabWystaw>(*o).DateTimePicker2->setDate(QDate(2024, 3, 5));
        Zakladka<TTabAdministracja>(*o).chkData->setChecked(t.chkData);
        podglad();
        EXPECT_EQ(tekst("QRLabel41"), QString::fromUtf8(t.druk)) << t.tekst;
    }

    // Buyer lines: "tel." without a blank, the bullet only between two values.
    struct Kontakt
    {
        const char *telefon, *faks, *regon, *nip;
        QStringList linie;
    };
    const Kontakt kontakty[] = {
        {"123", "", "", "525", {"NIP: 525", "tel.123"}},
        {"123", "456", "", "525", {"NIP: 525", "tel.123 • Faks: 456"}},
        {"", "456", "99", "", {"REGON: 99", "Faks: 456"}},
    };
    for (const Kontakt& k : kontakty) {
        // Street and postal code are cleared so that only the town is left for the address line.
        // The row is changed by SQL behind the open table, hence the refresh before printing.
        db->execSql(QStringLiteral("UPDATE KONTRAHENCI SET TELEFON = :t, FAKS = :f, REGON = :r, NIP = :n, "
                                   "ULICA = NULL, KOD = NULL WHERE IDENT = 'KLIENT'"),
                    {{QStringLiteral("t"), QString::fromUtf8(k.telefon)},
                     {QStringLiteral("f"), QString::fromUtf8(k.faks)},
                     {QStringLiteral("r"), QString::fromUtf8(k.regon)},
                     {QStringLiteral("n"), QString::fromUtf8(k.nip)}});
        e()->Kontrahenci->refresh();
        podglad();
        const QStringList m = wydruki().Rachunek().QRMemo2.lines();
        // The name and address lines come first, so the count is 2 plus the expected ones. It is
        // asserted because m[1] is indexed next.
        ASSERT_EQ(m.size(), 2 + k.linie.size()) << m.join('|').toStdString();
        // The address line is there even without a street: a blank before the town.
        EXPECT_EQ(m[1], QStringLiteral(" Kraków"));
        EXPECT_EQ(m.mid(2), k.linie);
    }

    // The closing frame grows by the text's length and the text sits in its middle.
    struct Prog
    {
        int dlugosc, ramka;
    };
    // Two pairs around a limit: the 86th character takes the frame from 32 to 48 and the 561st
    // from 112 to 128, a step of 16 each time.
    for (const Prog& p : {Prog{85, 32}, {86, 48}, {560, 112}, {561, 128}}) {
        Zakladka<TTabWystaw>(*o).ED_Tekst->setText(QString(p.dlugosc, QLatin1Char('x')));
        podglad();
        EXPECT_EQ(wydruki().Rachunek().QRShape3.height(), p.ramka) << p.dlugosc;
        const k7::report::PageItem* ramka = el("QRShape3");
        const k7::report::PageItem* napis = el("QRLabel42");
        // Both pointers lead into the document just printed and are checked before use.
        ASSERT_TRUE(ramka && napis);
        EXPECT_NEAR(ramka->rect.center().y(), napis->rect.center().y(), 1.0) << p.dlugosc;
    }
    Zakladka<TTabWystaw>(*o).ED_Tekst->setText(QString());
    podglad();
    EXPECT_FALSE(d().printed(QStringLiteral("QRShape3")) || d().printed(QStringLiteral("QRLabel42")));
}

TEST_F(Rachunek, RemarksBoxTextOrPictureAndALogoThatStaysInPlace)
{
    struct Uwaga
    {
        int opcja;
        const char *uwagi, *termin;
        QStringList linie;
    };
    Zakladka<TTabAdministracja>(*o).Edit1->setText(QStringLiteral("Stała uwaga"));
    // Option 1 prints the fixed remark from Edit1, 0 the document's own remark and 4 the payment
    // term. An empty list of lines means that the box must not print at all.
    const Uwaga przypadki[] = {
        {1, "", "14 dni", {"Uwagi:", "Stała uwaga"}},
        {0, "Pilne", "14 dni", {"Uwagi:", "Pilne"}},
        {4, "Pilne", "Zgodnie z umową", {"Termin płatności upływa:", "Zgodnie z umową"}},
        {0, "", "14 dni", {}},
    };
    for (const Uwaga& u : przypadki) {
        Zakladka<TTabAdministracja>(*o).rgUwagiNaFakturze->setItemIndex(u.opcja);
        Zakladka<TTabWystaw>(*o).ED_Uwagi->setText(QString::fromUtf8(u.uwagi));
        Zakladka<TTabWystaw>(*o).CB_TerminPl->setEditText(QString::fromUtf8(u.termin));
        podglad();
        EXPECT_EQ(d().printed(QStringLiteral("QRShape4")), !u.linie.isEmpty()) << u.opcja;
        if (!u.linie.isEmpty()) {
            EXPECT_EQ(tekst("QRLabel54").split('\n'), u.linie);
        }
        // The words run up to the box, or to the band's edge without one.
        const int pasek = wydruki().Rachunek().QRBand5.width();
        // The label ends 5 before its limit. The box takes the last 249 of the band, so its
        // presence makes the words exactly 249 narrower.
        EXPECT_EQ(wydruki().Rachunek().QRLabel81.width(),
                  (u.linie.isEmpty() ? pasek : pasek - 249) - wydruki().Rachunek().QRLabel81.left() - 5);
    }

    // A stored picture in place of the text: narrow ones centred in the band's last 124 pixels.
    Zakladka<TTabAdministracja>(*o).rgUwagiNaFakturze->setItemIndex(2);
    // The document has a remark as well, which shows that with option 2 the picture is printed and
    // the text is not.
    Zakladka<TTabWystaw>(*o).ED_Uwagi->setText(QStringLiteral("Pilne"));
    db->execSql(QStringLiteral("INSERT INTO UWAGI_OBRAZ (ID, OBRAZ) VALUES (1, :O)"), {{"O", png(100, 88)}});
    // Closed so that the next print opens the table again and finds the picture just inserted.
    e()->ibctblUwagiObraz->close();
    podglad();
    ASSERT_TRUE(el("qrdbimgObrazUwagi"));
    EXPECT_FALSE(d().printed(QStringLiteral("QRLabel54")));
    const int pasek = wydruki().Rachunek().QRBand5.width();
    // The picture is 100 wide in a strip of 124, so (124 − 100) / 2 = 12 is left on each side.
    EXPECT_EQ(wydruki().Rachunek().qrdbimgObrazUwagi.left(), pasek - 124 + 12);
    EXPECT_EQ(wydruki().Rachunek().QRShape4.left(), wydruki().Rachunek().qrdbimgObrazUwagi.left());

    // A wide logo printed twice stands at the same place: fitted to 200 wide and centred in 100.
    db->execSql(QStringLiteral("UPDATE SPRZEDAWCY SET LOGO = :L WHERE IDENT = 'FIRMA'"),
                {{"L", png(400, 100)}});
    e()->Sprzedawcy->refresh();
    Zakladka<TTabAdministracja>(*o).checkLogo->setChecked(true);
    Zakladka<TTabAdministracja>(*o).checkPieczec->setChecked(false);
    podglad();
    ASSERT_TRUE(el("QRImage1"));
    // Copied by value, because the next print renews the document that el() points into.
    const QRectF pierwszy = el("QRImage1")->rect;
    EXPECT_EQ(pierwszy.width(), 200);
    EXPECT_EQ(pierwszy.height(), 50);
    // 400 × 100 fitted to a width of 200 is 50 high, and centring that in 100 leaves 25 above it,
    // added to the base top of 16. A fill that started from the already moved and fitted logo
    // would give another place on the second print.
    EXPECT_EQ(wydruki().Rachunek().QRImage1.top(), 16 + 25);
    podglad();
    EXPECT_EQ(el("QRImage1")->rect, pierwszy);
}

TEST_F(Rachunek, NoLinesManyLinesAndALongName)
{
    // A document without lines must still give one full page with its total.
    linie({});
    podglad();
    EXPECT_EQ(d().pageCount(), 1);
    EXPECT_TRUE(d().printed(QStringLiteral("QRLabel12")));
    EXPECT_TRUE(d().printed(QStringLiteral("QRLabel77")));

    std::vector<Linia> l;
    // A named string keeps the pointer from c_str() valid while the lines are handed over.
    const std::string dluga(300, 'N');
    l.push_back({dluga.c_str(), 1, 10, "zw."});
    // Starts at 1 because the long name is already the first line: 1 + 199 = 200.
    for (int i = 1; i < 200; ++i)
        l.push_back({"Pozycja", 1, 1.0 + i, "zw."});
    linie(l);
    podglad();
    // Asserted because page 2 is asked for by number below. Pages count from 1.
    ASSERT_GE(d().pageCount(), 3);
    int wiersze = 0;
    for (int p = 1; p <= d().pageCount(); ++p) {
        const k7::report::Page& s = d().page(p);
        // A page that carries only the totals has no name cells and needs no headings.
        if (!s.itemsOf(QStringLiteral("QRDBText5")).empty()) {
            EXPECT_TRUE(s.band(QStringLiteral("ChildBand2"))) << "headings on page " << p;
        }
        EXPECT_EQ(s.item(QStringLiteral("QRLabel96"))->text,
                  QStringLiteral("Strona %1/%2").arg(p).arg(d().pageCount()));
        // The sum over all pages shows that no line was lost or printed twice at a page break.
        wiersze += int(s.itemsOf(QStringLiteral("QRDBText5")).size());
    }
    EXPECT_EQ(wiersze, 200);
    // The bank accounts print once, before the first line.
    EXPECT_TRUE(d().page(1).band(QStringLiteral("QRGroup2")));
    EXPECT_FALSE(d().page(2).band(QStringLiteral("QRGroup2")));
    // The long name wraps within its column instead of running into the next one.
    const k7::report::PageItem* nazwa = d().page(1).item(QStringLiteral("QRDBText5"));
    // The first name cell on page 1 is the long one, since it was added first. Without a PKWiU
    // code its column is 321 wide, as in the width test.
    ASSERT_TRUE(nazwa);
    EXPECT_GT(nazwa->rect.height(), 40);
    EXPECT_EQ(nazwa->rect.width(), 321);
}

// Goes one step further than the page model: the bill is written to a file and its text is read
// back from there.
TEST_F(Rachunek, PdfOfTheBillCarriesItsPartiesLinesAndTotals)
{
    Zakladka<TTabWystaw>(*o).ED_Tekst->setText(QStringLiteral("Dziękujemy za zakupy"));
    const QString plik = pdf(QStringLiteral("rachunek.pdf"));
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString t = wydruktest::tekstPdf(plik);
    // Both ORYGINAŁ and KOPIA must be in the one file, while the page number stays 1/1, so each
    // copy counts its own pages.
    for (const char* s : {"Rachunek", "12/03/2024", "ORYGINAŁ", "KOPIA", "Przedsiębiorstwo Handlowe Żuraw",
                          "Zakład Ślusarski Gęś i Syn", "Usługa projektowa", "Konsultacja", "Razem wartość:",
                          "380,50", "Do zapłaty:", "Osoba upoważniona do wystawienia rachunku",
                          "Dziękujemy za zakupy", "Strona 1/1", "Bank Śląski"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // Holds for the whole text of the bill, so any new label containing these letters fails here.
    EXPECT_FALSE(t.contains(QStringLiteral("VAT")));
    // Keeps the file for a look when the variable names a target path. QFile::copy does not
    // overwrite, so an older copy there stays.
    if (qEnvironmentVariableIsSet("K7_PDF_RACHUNKU"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_RACHUNKU"));
}

} // namespace
