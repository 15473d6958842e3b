/*
 * Lays out and fills a printed envelope, with the sender and an optional logo at the upper left
 * and the addressee over the window. Each constructor hands a table of millimetre positions to
 * Uloz, which sets the paper and places the elements. WypelnijKoperte then reads the current
 * seller and contractor rows, sizes the logo, moves the sender block and fits the address. Its
 * verdict on the fit stays in m_adresWOkienku, from which OstrzezenieAdresu builds the warning, so
 * a fill has to come first.
 */
#include "documents/Koperta.h"

#include "common/NazwaStrony.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "printouts/ElementyWydruku.h"

#include <QImage>

QSize RozmiarLogaKoperty(int w, int h)
{
    if (w == 0 || h == 0)
        return QSize(0, 0);
    // Quotient first, then the product, truncated: the form's own arithmetic.
    if (double(h) / w > 0.5)
        return QSize(int(100.0 / h * w), 100);
    // A 300 x 100 logo becomes 200 x 66. A very wide one, such as 1000 x 1, truncates to height 0,
    // which the fill treats as no logo.
    return QSize(200, int(200.0 / w * h));
}

namespace {

const QString Tahoma = QStringLiteral("Tahoma");
// The smallest type an address is still read in through the window.
constexpr int NajmniejszyAdres = 8;

QString tekst(k7::db::DataSet* ds, const char* pole)
{
    // A column missing from the row gives empty text instead of an exception.
    const k7::db::Field* f = ds->findField(QLatin1String(pole));
    return f ? f->asString() : QString();
}

// Name, street, postcode and town: three lines, empty values giving empty lines.
QStringList adres(k7::db::DataSet* ds)
{
    return {NazwaStrony(tekst(ds, "FIRMA"), tekst(ds, "NAZWISKO")), tekst(ds, "ULICA"),
            tekst(ds, "KOD") + QLatin1Char(' ') + tekst(ds, "MIEJSCOWOSC")};
}

void blok(k7::report::Memo& m, int pt)
{
    m.setFontFamily(Tahoma);
    m.setFontSize(pt);
    m.setAlignment(Qt::AlignLeft);
    m.setAutoSize(false);
    m.setWordWrap(true);
    m.setAutoStretch(true);
}

} // namespace

// Runs before each derived constructor, which then replaces this C6 layout through its own Uloz.
// The sender's 11 pt type set here stays for all sizes.
TQR_Koperta::TQR_Koperta(TForm_Engine_FireBird& engine) : m_engine(engine)
{
    QuickRep1.setFont(QFont(Tahoma, 11));
    blok(QRMemo1, 11);
    QRImage1.setDataField(QStringLiteral("LOGO"));
    Uloz({164, 114, false, 0.2646, 12.7, 12.2, 12.7, 110.1, 25.1, 150, 50, 88.4, 79.9, 63.8, 27.8, 11});
}

TQR_Koperta::~TQR_Koperta() = default;

TQR_Koperta1::TQR_Koperta1(TForm_Engine_FireBird& engine) : TQR_Koperta(engine)
{
    Uloz({220, 110, false, 0.2646, 12.7, 12.2, 12.7, 110.1, 25.1, 150, 50, 120.1, 67.2, 89.2, 38.4, 14});
}

TQR_Koperta2::TQR_Koperta2(TForm_Engine_FireBird& engine) : TQR_Koperta(engine)
{
    Uloz({230, 160, false, 0.2646, 12.7, 12.2, 12.7, 110.1, 25.1, 150, 50, 145.5, 115.9, 75.9, 35.7, 14});
}

TQR_Koperta3::TQR_Koperta3(TForm_Engine_FireBird& engine) : TQR_Koperta(engine)
{
    Uloz({297, 210, true, 0.3307, 91.9, 25.5, 91.9, 110.1, 25.1, 180, 90, 189.8, 129.0, 95.6, 42.7, 14});
}

void TQR_Koperta::Uloz(const Uklad& u)
{
    // Stored first because Mm() takes its scale from m_uklad. The margins likewise precede
    // UstawMm, which subtracts them.
    m_uklad = u;
    k7::report::PageSetup& p = QuickRep1.page();
    if (u.poziomo) {
        p.setPaperSize(k7::report::PaperSize::A4);
        p.setOrientation(k7::report::Orientation::Landscape);
    } else {
        p.setPaperWidthMm(u.papierSzer);
        p.setPaperLengthMm(u.papierDl);
        p.setOrientation(k7::report::Orientation::Portrait);
    }
    p.setMargins(100, 100, 50, 50);
    QRBand1.setHeightMm(u.papierDl - 15);
    UstawMm(QRMemo1, u.nadawcaLewa, Mm(u.nadawcaGoraBezLoga), u.nadawcaSzer, u.nadawcaWys);
    UstawMm(QRImage1, u.logoLewa, u.logoGora, Mm(200), Mm(100));
    UstawMm(QRMemo2, u.adresLewa, u.adresGora, u.adresSzer, u.adresWys);
    blok(QRMemo2, u.adresPt);
}

void TQR_Koperta::UstawMm(k7::report::Element& e, double lewa, double gora, double szer, double wys)
{
    const k7::report::PageSetup& p = QuickRep1.page();
    // Margins are in tenths of a millimetre: a left margin of 100 turns 88.4 on the sheet into
    // 78.4 on the band.
    e.setLeftMm(lewa - p.leftMargin() / 10.0);
    e.setTopMm(gora - p.topMargin() / 10.0);
    e.setWidthMm(szer);
    e.setHeightMm(wys);
}

void TQR_Koperta::WypelnijKoperte(bool logo, const QString& numer)
{
    TForm_Engine_FireBird& e = m_engine;
    QuickRep1.setReportTitle(QStringLiteral("Koperta_") + numer);

    // Only the seller table is opened here; Kontrahenci is read as it stands.
    if (!e.Sprzedawcy->isActive())
        e.Sprzedawcy->open();
    QRMemo1.setLines(adres(e.Sprzedawcy));

    int gora = m_uklad.nadawcaGoraBezLoga;
    if (logo) {
        gora = m_uklad.nadawcaGoraZLogo;
        QRImage1.setEnabled(true);
        QRImage1.setStretch(false);
        QSize piksele;
        try {
            QRImage1.setDataSet(e.Sprzedawcy);
            QRImage1.setDataField(QStringLiteral("LOGO"));
            QRImage1.refresh();
            const QByteArray dane = e.Sprzedawcy->fieldByName(QStringLiteral("LOGO"))->asBytes();
            const QImage obraz = QRImage1.picture();
            // An empty LOGO field is normal and stays unlogged; only bytes that do not decode are
            // reported.
            if (!dane.isEmpty() && obraz.isNull())
                ZapiszLog(QStringLiteral("TQR_Koperta::WypelnijKoperte()"),
                          QStringLiteral("Logo sprzedawcy %1 nie jest obrazem; koperta bez logo.")
                              .arg(tekst(e.Sprzedawcy, "IDENT")),
                          false);
            piksele = obraz.size();
        } catch (const std::exception& ex) {
            // The envelope goes out without the logo; the database is left as it is.
            ObslugaWyjatku(QStringLiteral("TQR_Koperta"), QStringLiteral("WypelnijKoperte()"), ex, false);
        }
        const QSize r = RozmiarLogaKoperty(piksele.width(), piksele.height());
        // Centres the logo in its 100-unit height: at 66 units high it moves down 17 units, about
        // 4.5 mm at 100 %.
        UstawMm(QRImage1, m_uklad.logoLewa, m_uklad.logoGora + Mm((100 - r.height()) / 2), Mm(r.width()),
                Mm(r.height()));
        QRImage1.setStretch(true);
        if (r.isEmpty())
            QRImage1.setEnabled(false);
    } else {
        QRImage1.setEnabled(false);
    }
    // Set on every fill, so one object can print with and without a logo in turn. At 100 % the
    // sender starts 39.7 mm down the sheet under a logo, 13.2 mm without.
    QRMemo1.setTopMm(Mm(gora) - QuickRep1.page().topMargin() / 10.0);

    QRMemo2.setLines(adres(e.Kontrahenci));
    // Needs the new lines already in the memo, and starts from the layout's own type size.
    m_adresWOkienku = wydruk::Zmiesc(QRMemo2, m_uklad.adresPt, NajmniejszyAdres);
    // Past the window the whole address still prints, the postcode line included.
    QRMemo2.setAutoStretch(!m_adresWOkienku);
}

QString TQR_Koperta::OstrzezenieAdresu() const
{
    if (m_adresWOkienku)
        return QString();
    return QStringLiteral("Adres odbiorcy nie mieści się w okienku koperty:\n%1\nSkróć nazwę lub adres "
                          "kontrahenta albo użyj koperty bez okienka.")
        .arg(QRMemo2.lines().join(QLatin1Char('\n')));
}
