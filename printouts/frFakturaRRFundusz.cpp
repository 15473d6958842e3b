/*
 * Adapts the base RR printout to an invoice with a levy by placing extra bands and overriding the
 * base's hooks. The constructor does the fixed part once: band order, positions and constant
 * captions. Sumy then writes the amounts of each document into those elements, together with the
 * statement that names the levy. The remaining overrides change single texts and keep no state.
 */
#include "printouts/frFakturaRRFundusz.h"

#include "platform/dataset/DataSet.h"
#include "printouts/ElementyWydruku.h"
#include "shell/MainFaktury.h"

using namespace wydruk;

namespace {

// A template: Sumy puts the levy in place of the marker in a copy, so the marker is still here for
// the next document. Only its first occurrence is replaced.
const QString Oswiadczenie = QStringLiteral(
    " Faktura niniejsza stanowi równocześnie oświadczenie, że Nabywca naliczył i pobrał od Dostawcy opłatę "
    "na "
    "Fundusz promocji produktów rolno-spożywczych w wysokości @NaFundusz@ zgodnie z art. 3 ustawy z 22 maja "
    "2009 r. o funduszach promocji produktów rolno-spożywczych (Dz. U. z 2009 nr 97, poz. 799).");

} // namespace

TfrFakturaRRFundusz::TfrFakturaRRFundusz(int stylNaglowka) : TQR_Faktura_RR(true)
{
    styl_naglowka = stylNaglowka;

    // The fund rows hang under "Razem:", the statement under the order, the declaration under it.
    QRChildBand2.setParentBand(&QRBand4);
    QRChildBand4.setParentBand(&QRChildBand2);
    QRChildBand3.setParentBand(&qrchldbndZamowienie);
    ChildBand2.setParentBand(&QRChildBand3);
    pasekTekstu.setParentBand(&QRChildBand1);

    QRChildBand2.setHeight(50);
    // Two rows share the band, at heights 5 and 28. Net amounts stand at 460 and gross amounts at
    // 644 in both, so the levy lines up with the sums under it.
    Pole(QRLabel28, 176, 5, 279, 8, Qt::AlignRight);
    QRLabel28.setFontItalic(true);
    QRLabel28.setCaption(QStringLiteral("W tym na fundusz  promocji produktów rolno-spożywczych:"));
    Pole(QRLabel54, 460, 5, 74, 8, Qt::AlignRight);
    Pole(QRLabel67, 644, 5, 72, 8, Qt::AlignRight);
    Pole(QRLabel68, 392, 28, 63, 8, Qt::AlignRight);
    QRLabel68.setFontItalic(true);
    QRLabel68.setCaption(QStringLiteral("W sumie:"));
    Pole(QRLabel69, 460, 28, 74, 8, Qt::AlignRight, true);
    Pole(QRLabel70, 644, 28, 72, 8, Qt::AlignRight, true);

    QRChildBand3.setHeight(52);
    Pole(QRMemo3, 5, 3, 710, 10, Qt::AlignLeft, false, Calibri, true);
}

// The document's sums are already reduced by the levy, so it is added back for the first row. With
// net 990 and levy 10 the net column reads 1000, -10 and 990.
void TfrFakturaRRFundusz::Sumy(const StanDokumentu& s)
{
    // "Razem:" before the levy, the levy negated, "W sumie:" after it as the editor shows it.
    QRLabel8.setCaption(Kwota2(s.suma_netto + s.kwota_funduszu));
    // The levy changes net and gross by the same amount, so the tax needs no adjustment.
    QRLabel9.setCaption(s.vat);
    QRLabel10.setCaption(Kwota2(s.suma_brutto + s.kwota_funduszu));
    // The amount to pay is the gross after the levy, hence no addition here.
    QRLabel20.setCaption(KwotaDoZaplaty(s.suma_brutto, s.waluta));
    QRLabel22.setCaption(s.slownie);
    QRLabel54.setCaption(Kwota2(-s.kwota_funduszu));
    QRLabel67.setCaption(Kwota2(-s.kwota_funduszu));
    QRLabel69.setCaption(s.netto);
    QRLabel70.setCaption(s.brutto);
    QString zdanie = Oswiadczenie;
    // 11 is the length of the marker with both "@" signs; the two must change together.
    zdanie.replace(zdanie.indexOf(QStringLiteral("@NaFundusz@")), 11,
                   KwotaDoZaplaty(s.kwota_funduszu, s.waluta));
    QRMemo3.setLines({zdanie});
}

QString TfrFakturaRRFundusz::LiniaDowodu(const k7::db::DataSet& r) const
{
    // Without a document number the whole line is dropped, even if an issuer or a date is present.
    if (Pole(r, "NR_DOWODU").isEmpty())
        return QString();
    return QStringLiteral("Nr dowodu osobistego: ") + Pole(r, "NR_DOWODU") +
           QStringLiteral(" wydany przez:") + Pole(r, "DOWOD_WYDAWCA") + QStringLiteral(" dnia: ") +
           DataDowodu(r);
}

QString TfrFakturaRRFundusz::AdresNabywcy(const k7::db::DataSet& k) const
{
    return AdresRR(k, QStringLiteral(" "));
}

void TfrFakturaRRFundusz::FormaPlatnosci(const QString& forma)
{
    // Left-aligned at its design place, wrapping, whatever its length.
    QRLabel39.setCaption(forma);
    QRLabel39.setAlignment(Qt::AlignLeft);
    QRLabel39.setLeft(432);
}
