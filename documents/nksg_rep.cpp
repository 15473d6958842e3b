/*
 * Lays out and fills the printed accounting note. The constructor fixes the geometry once: a
 * single title band with frames, captions and text boxes placed in millimetres. A fill then
 * replaces captions and lines, either from the open editor's widgets (Wczytaj) or from the current
 * row of Noty_KSG (WczytajZapisana). Both build the two company blocks through BlokStronyNoty,
 * which reads whatever row its data set stands on, so the sellers and contractors must be
 * positioned first: WczytajZapisana does that itself, Wczytaj relies on its caller.
 */
#include "documents/nksg_rep.h"

#include "common/NazwaStrony.h"
#include "data/DB_Engine_FireBird.h"
#include "documents/nksg.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "printouts/ElementyWydruku.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString Tahoma = QStringLiteral("Tahoma");
const QString Calibri = QStringLiteral("Calibri");
const QString Kropki = QString(33, QLatin1Char('.'));

// A field the data set does not have reads as an empty string, so a block or caption simply comes
// out without it.
QString pole(const k7::db::DataSet& ds, const char* nazwa)
{
    const k7::db::Field* f = ds.findField(QLatin1String(nazwa));
    return f ? f->asString() : QString();
}

// A one-line caption that sizes itself to its text: only the position and height are given, so a
// long caption runs on to the right instead of wrapping.
void etykieta(k7::report::Label& e, const QString& napis, double lewa, double gora, double wys, int pt,
              bool bold, const QString& rodzina = Tahoma)
{
    e.setAutoSize(true);
    e.setWordWrap(false);
    e.setFontFamily(rodzina);
    e.setFontSize(pt);
    e.setFontBold(bold);
    e.setLeftMm(lewa);
    e.setTopMm(gora);
    e.setHeightMm(wys);
    e.setCaption(napis);
}

// A box of fixed size that wraps its words and cuts what does not fit.
void ramka(k7::report::TextElement& e, double lewa, double gora, double szer, double wys, int pt, bool bold,
           Qt::Alignment wyrownanie, const QString& rodzina)
{
    e.setAutoSize(false);
    e.setAutoStretch(false);
    e.setWordWrap(true);
    e.setFontFamily(rodzina);
    e.setFontSize(pt);
    e.setFontBold(bold);
    e.setAlignment(wyrownanie);
    e.setLeftMm(lewa);
    e.setTopMm(gora);
    e.setWidthMm(szer);
    e.setHeightMm(wys);
}

// Draws an outline only. The table's frames lie on top of one another, and without a fill none of
// them covers another frame or the text inside it.
void prostokat(k7::report::Shape& s, double lewa, double gora, double szer, double wys)
{
    s.setShape(k7::report::Shape::Type::Rectangle);
    s.setBrushStyle(Qt::NoBrush);
    s.setLeftMm(lewa);
    s.setTopMm(gora);
    s.setWidthMm(szer);
    s.setHeightMm(wys);
}

// An amount of the note as it prints: two decimals and "zł"; nothing given is nothing owed.
QString kwotaNoty(double v)
{
    return k7::floatToStrF(v, k7::FloatFormat::Fixed, 15, 2) + QStringLiteral(" zł");
}

// A missing or null amount prints the same text as a stored zero.
QString kwotaZapisana(const k7::db::Field* f)
{
    return kwotaNoty(f && !f->isNull() ? f->asFloat() : 0.0);
}

// The dialog reads a typed amount before it prints, so the text is a number or empty here.
QString kwotaWpisana(const QString& tekst)
{
    double v = 0;
    // Empty text skips the parsing and keeps the zero; if the parsing fails, whatever it left in v
    // is replaced by zero.
    if (!tekst.trimmed().isEmpty() && !k7::tryReadTypedNumber(tekst, v))
        v = 0;
    return kwotaNoty(v);
}

void uwaga(const QString& tekst)
{
    k7::messageBox(QStringLiteral("Uwaga"), tekst, k7::MessageIcon::Warning, k7::MessageButton::Ok);
}

} // namespace

QStringList BlokStronyNoty(const k7::db::DataSet& s, bool odbiorca, bool zapisana)
{
    QStringList l;
    l << NazwaStrony(pole(s, "FIRMA"), pole(s, "NAZWISKO"));
    const QString ulica = pole(s, "ULICA");
    QString adres = ulica;
    // With no street, code 00-001 and town Warszawa, the editor's block gives "00-001 Warszawa",
    // while the stored note's gives ", 00-001 Warszawa".
    if (zapisana || !ulica.isEmpty())
        adres += QStringLiteral(", ");
    adres += pole(s, "KOD") + QLatin1Char(' ') + pole(s, "MIEJSCOWOSC");
    if (odbiorca && !pole(s, "KRAJ").isEmpty())
        adres += QLatin1Char(' ') + pole(s, "KRAJ");
    l << adres;

    // Joins two labelled fields into one line. The bullet belongs to the second label, so with a
    // NIP and no REGON the line ends after the NIP, with no bullet left hanging.
    const auto dwa = [&](const QString& p1, const char* k1, const QString& p2, const char* k2) {
        QString t;
        if (!pole(s, k1).isEmpty())
            t += p1 + pole(s, k1);
        if (!pole(s, k2).isEmpty())
            t += p2 + pole(s, k2);
        return t;
    };
    // Empty entries are collected here as well; the loop at the end decides whether they print, so
    // one list serves both the editor's and the stored note's block.
    QStringList dalsze;
    dalsze << dwa(QStringLiteral("NIP: "), "NIP", QStringLiteral(" • REGON: "), "REGON")
           << dwa(QStringLiteral("tel. "), "TELEFON", QStringLiteral(" • fax: "), "FAKS")
           << (pole(s, "EMAIL").isEmpty() ? QString() : QStringLiteral("e-mail: ") + pole(s, "EMAIL"));
    if (odbiorca)
        dalsze << (pole(s, "NR_REJ").isEmpty() ? QString()
                                               : QStringLiteral("Nr rejestracyjny: ") + pole(s, "NR_REJ"));
    for (const QString& t : dalsze)
        if (zapisana || !t.isEmpty())
            l << t;
    return l;
}

TQRMDForm::TQRMDForm(TForm_Engine_FireBird& engine) : m_engine(engine)
{
    k7::report::PageSetup& p = QuickRep1.page();
    p.setPaperSize(k7::report::PaperSize::A4);
    p.setOrientation(k7::report::Orientation::Portrait);
    p.setMargins(127, 127, 127, 127);
    QuickRep1.setFont(QFont(Tahoma, 10));
    QuickRep1.setReportTitle(QStringLiteral("Nota księgowa"));
    QRBand1.setHeightMm(164.6);
    QRBand1.setColor(Qt::white);

    // The table is made of overlapping rectangles that share edges: the outer frame ends at 50.8 +
    // 82.8 = 133.6 mm, and so does the right column's body, 59.3 + 74.3. Moving one edge means
    // moving the frames that share it and the text boxes inside.
    prostokat(QRShape1, 6.3, 50.8, 169.6, 82.8);
    prostokat(QRShape2, 6.3, 50.8, 169.6, 8.7);
    prostokat(QRShape3, 6.3, 50.8, 27.8, 82.8);
    prostokat(QRShape5, 6.3, 50.8, 27.8, 8.7);
    prostokat(QRShape6, 148.2, 50.8, 27.8, 8.7);
    prostokat(QRShape4, 148.2, 59.3, 27.8, 74.3);

    etykieta(QRLabel4, QStringLiteral("Nota ksiegowa nr"), 19.1, 6.3, 6.3, 14, true);
    etykieta(QRLabel5, QString(), 65.6, 6.3, 6.3, 14, true);
    etykieta(QRLabel7, QStringLiteral("z dnia"), 118.5, 7.4, 5.3, 12, false);
    etykieta(QRLabel6, QString(), 131.2, 7.4, 5.3, 12, false);
    etykieta(QRLabel8, QStringLiteral("Wystawca:"), 6.3, 18.5, 4.5, 10, true);
    etykieta(QRLabel9, QStringLiteral("Odbiorca:"), 91.0, 18.5, 4.5, 10, true);
    ramka(QRMemo2, 6.3, 23.3, 82.8, 27.8, 10, false, Qt::AlignLeft, Tahoma);
    ramka(QRMemo1, 91.0, 23.3, 82.8, 25.7, 10, false, Qt::AlignLeft, Tahoma);

    ramka(QRLabel2, 8.5, 52.9, 23.5, 5.3, 10, true, Qt::AlignHCenter, Calibri);
    QRLabel2.setCaption(QStringLiteral("Obciążyliśmy"));
    ramka(QRLabel1, 36.0, 52.9, 110.3, 5.3, 12, true, Qt::AlignHCenter, Calibri);
    QRLabel1.setCaption(QStringLiteral("TREŚĆ"));
    ramka(QRLabel3, 150.3, 52.9, 23.5, 5.3, 10, true, Qt::AlignHCenter, Calibri);
    QRLabel3.setCaption(QStringLiteral("Uznaliśmy"));
    // The three boxes of the table's body sit inside their frames: 61.4 + 70.1 = 131.5 mm, above
    // the frame's bottom edge at 133.6. Text that needs more height is cut there and does not run
    // into the signature lines.
    ramka(obc, 8.5, 61.4, 23.5, 70.1, 10, false, Qt::AlignHCenter, Calibri);
    ramka(tresc, 36.0, 61.4, 110.3, 70.1, 10, false, Qt::AlignHCenter, Calibri);
    ramka(uzn, 150.3, 61.4, 23.5, 70.1, 10, false, Qt::AlignHCenter, Calibri);

    etykieta(QRLabel10, Kropki, 42.3, 145.8, 4.5, 10, true);
    etykieta(QRLabel11, Kropki, 103.7, 145.8, 4.5, 10, true);
    etykieta(QRLabel12, QStringLiteral("(główny księgowy)"), 47.4, 150.0, 4.5, 8, false);
    etykieta(QRLabel13, QStringLiteral("(dyrektor)"), 114.8, 150.0, 4.5, 8, false);
    QRLabel12.setFontColor(Qt::gray);
    QRLabel13.setFontColor(Qt::gray);
}

// Takes the note's own values from the widgets and not from a table, so a note that has not been
// stored yet can be printed.
void TQRMDForm::Wczytaj(const Tnotaksg& nota)
{
    obc.setCaption(kwotaWpisana(nota.ed_obciaza->text()));
    uzn.setCaption(kwotaWpisana(nota.ed_uznaje->text()));
    tresc.setLines({nota.DBMemo1->toPlainText()});
    QRLabel5.setCaption(nota.ed_nr->text());
    QRLabel6.setCaption(wydruk::DataWydruku(nota.cb_data->date()));
    QRMemo2.setLines(BlokStronyNoty(*m_engine.Sprzedawcy, false, false));
    QRMemo1.setLines(BlokStronyNoty(*m_engine.Kontrahenci, true, false));
    QuickRep1.setReportTitle(QStringLiteral("Nota księgowa ") + nota.ed_nr->text());
}

// Fills the note's own fields first and the parties after them. It moves the cursors of Sprzedawcy
// and Kontrahenci, and stops at the first party not found, so a missing issuer means the recipient
// is not looked up.
bool TQRMDForm::WczytajZapisana()
{
    const k7::db::Table& n = *m_engine.Noty_KSG;
    obc.setCaption(kwotaZapisana(n.findField(QStringLiteral("OBCIAZA"))));
    uzn.setCaption(kwotaZapisana(n.findField(QStringLiteral("UZNAJE"))));
    tresc.setLines({pole(n, "TRESC")});
    QRLabel5.setCaption(pole(n, "NR_NK"));
    const k7::db::Field* data = n.findField(QStringLiteral("DATA_WY"));
    // A note without a date prints an empty date; a null value is not converted.
    QRLabel6.setCaption(data && !data->isNull() ? wydruk::DataWydruku(data->asDate()) : QString());
    QuickRep1.setReportTitle(QStringLiteral("Nota księgowa ") + pole(n, "NR_NK"));

    // Both blocks are emptied before the first lookup, so that an early return cannot leave a
    // party from a previous fill on the page.
    QRMemo2.lines().clear();
    QRMemo1.lines().clear();
    if (!m_engine.Sprzedawcy->locate(QStringLiteral("IDENT"), pole(n, "WYSTAWCA"))) {
        uwaga(QStringLiteral("Nie znaleziono sprzedawcy"));
        return false;
    }
    QRMemo2.setLines(BlokStronyNoty(*m_engine.Sprzedawcy, false, true));
    if (!m_engine.Kontrahenci->locate(QStringLiteral("IDENT"), pole(n, "ODBIORCA"))) {
        uwaga(QStringLiteral("Nie znaleziono kontrahenta"));
        return false;
    }
    QRMemo1.setLines(BlokStronyNoty(*m_engine.Kontrahenci, true, true));
    return true;
}
