/*
 * Gathers one document from three sources: the tab's widgets and totals, the number and party
 * identifiers settled by the save, and the working lines. It only reads the tab; the result is a
 * value for the caller to store. The family being saved decides which header fields are filled,
 * and those not meant for it keep their defaults. A rate that cannot be read ends the whole call
 * with an exception, so no partly filled document comes back.
 */
#include "editor/DokumentEdytora.h"

#include "common/NumerDokumentu.h"
#include "data/TabelaStawek.h"
#include "editor/Platnosci.h"
#include "editor/TabWystaw.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "shell/MainFaktury.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <algorithm>

QString Waluta(const QString& tekst)
{
    return tekst == QLatin1String("PLN") ? QStringLiteral("zł") : tekst;
}

// An ordinary invoice leaves the switch for the common return. There is no default label, so a
// compiler that checks enum switches can point out a family added later.
Rodzina RodzinaDokumentuZapisu(RodzinaZapisu r)
{
    switch (r) {
    case RodzinaZapisu::Proforma:
        return Rodzina::Proforma;
    case RodzinaZapisu::Zaliczkowa:
        return Rodzina::Zaliczkowa;
    case RodzinaZapisu::Zakupowa:
        return Rodzina::Zakupowa;
    case RodzinaZapisu::Faktura:
        break;
    }
    return Rodzina::Faktura;
}

namespace {

// The rate as typed, with the process's decimal comma. Empty: none when the family allows it, else the
// failure the conversion gives.
std::optional<double> Kurs(const QString& tekst, bool pustyDozwolony)
{
    // Blank text is the only thing the permission covers: "abc" fails in every family, also where
    // an empty rate is allowed.
    if (pustyDozwolony && tekst.trimmed().isEmpty())
        return std::nullopt;
    double v = 0;
    if (!k7::tryReadTypedNumber(tekst, v))
        throw k7::EConvertError(QStringLiteral("„%1” nie jest poprawną liczbą.").arg(tekst));
    return v;
}

} // namespace

Dokument DokumentEdytora(const TTabWystaw& o, RodzinaZapisu rodzina, const UstaleniaZapisu& u,
                         const std::vector<PozycjaZapisu>& pozycje)
{
    Dokument d;
    d.rodzina = RodzinaDokumentuZapisu(rodzina);
    const bool faktura = rodzina == RodzinaZapisu::Faktura;
    const bool zakupowa = rodzina == RodzinaZapisu::Zakupowa;
    const bool proforma = rodzina == RodzinaZapisu::Proforma;
    NaglowekDokumentu& n = d.naglowek;
    n.numer = u.numer;
    // The counter is read from the settled number, not from the typed one, so the two agree when a
    // collision changed the number. A purchase invoice gets 0, as its number is not taken from
    // this program's numbering pattern.
    n.numerFakt = zakupowa ? 0 : LicznikZNumeru(u.numer, u.format);
    n.rodzaj = zakupowa ? 0 : o.CB_Rodzaj->currentIndex();
    n.rodzajTekst = o.CB_Rodzaj->currentText();
    // A purchase invoice names its parties as typed.
    n.idSprzedawcy = zakupowa ? o.CB_Sprzedawcy->currentText() : u.idSprzedawcy;
    n.idKontrahenta = zakupowa ? o.CB_Kontrahenci->currentText() : u.idKontrahenta;
    n.netto = o.suma_netto;
    n.vat = o.suma_vat;
    n.brutto = o.suma_brutto;
    n.dataWystawienia = o.DateTimePicker1->date();
    n.dataPlatnosci = o.DateTimePicker2->date();
    n.dataSprzedazy = o.DateTimePicker3->date();
    n.terminPlatnosci = o.CB_TerminPl->currentText();
    n.formaPlatnosci = o.CB_FormaPl->currentText();
    n.zamowienie = o.ED_Zamowienie->text();
    n.miesiacSprzedazy = o.checkMs->isChecked() ? 1 : 0;
    n.rabat = o.rabat;
    n.wplacono = o.do_zaplaty;
    n.pozostalo = o.pozostalo;
    n.miejsceWystawienia = o.ED_MiejscWyst->text();
    n.waluta = Waluta(o.CB_Waluta->currentText());
    n.kurs = Kurs(o.ED_Kurs->text(), !faktura && !proforma);
    // The unit the rate was quoted for, taken with it from the rate table (or stored with the document).
    n.przelicznik = std::max(1, o.przelicznik);
    n.uwagi = o.ED_Uwagi->text();
    if (faktura || zakupowa) {
        // Settled when less than half a grosz is left.
        n.zaplacona = KwotaZerowa(o.pozostalo) ? 0 : 1;
        n.liczOd = o.checkLiczOdNetto->isChecked() ? QStringLiteral("netto") : QStringLiteral("brutto");
        n.zdarzenie = o.Zdarzenie->currentText();
        n.kolumna = o.Kolumna->currentText();
    } else {
        n.zaplacona = o.CB_FormaPl->currentText() == QStringLiteral("gotówką") ? 1 : 0;
    }
    if (faktura || rodzina == RodzinaZapisu::Zaliczkowa)
        n.kursZ = o.data_kursu;
    if (rodzina == RodzinaZapisu::Zaliczkowa) {
        n.nrPoprzedniej = o.edtPoprzedniaFktZal->text();
        // The identity of the chosen earlier advance goes along only while the field still holds
        // the number that was chosen. Once the text is edited the two differ, and the identity,
        // which belongs to another document, is left out.
        if (!n.nrPoprzedniej.isEmpty() && n.nrPoprzedniej == o.poprzedniaWybrana)
            d.tozsamoscPodstawy = o.tozsamoscPoprzedniej;
        // The registers take a final settlement with what it adds to its chain's earlier advances.
        n.koncowa = o.rozliczenie_zaliczek ? 1 : 0;
    }

    d.pozycje.reserve(pozycje.size());
    for (const PozycjaZapisu& p : pozycje) {
        PozycjaDokumentu l;
        l.lp = p.lp;
        l.nazwa = p.nazwa;
        l.ilosc = p.ilosc;
        l.vat = p.vat;
        l.jm = p.jm;
        l.netto = p.netto;
        l.nettoJedn = p.nettoJedn;
        l.kwotaVat = p.kwotaVat;
        l.brutto = p.brutto;
        l.pkwiu = p.pkwiu;
        l.klasa = p.klasa;
        // A null discount is not turned into 0: the field keeps its default.
        if (!p.rabatpr.isNull())
            l.rabatpr = p.rabatpr.toDouble();
        l.idTowaru = p.idTowaru;
        d.pozycje.push_back(std::move(l));
    }
    // Has to follow the loop: the totals by rate are built from d as it stands, and earlier it
    // would hold no lines.
    d.sumy = TabelaDokumentu(d).wiersze;
    return d;
}
