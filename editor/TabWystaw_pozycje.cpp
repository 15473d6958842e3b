// Working lines of the "Wystaw" tab and the totals over them.

#include "editor/PomocnikiEdytora.h"
#include "editor/TabWystaw.h"

#include "common/RodzajeDokumentow.h"
#include "data/BledyPolaczenia.h"
#include "data/Numeracja.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/Platnosci.h"
#include "editor/WbrFktZaliczkowa.h"
#include "editor/Wyliczenia.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/widgets/NumberInput.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDataStream>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>

using k7::db::DataSetState;
using k7::db::LocateOption;
using namespace edytor;
using namespace kontrolki;

// ================================================================= working
// lines

namespace {

// Moves to where a new line goes: after the current one, or at the end.
void MiejsceNowejPozycji(k7::db::Table& p)
{
    const int lp = p.isEmpty() ? 0 : p.fieldByName(QStringLiteral("LP"))->asInteger();
    if (lp == p.recordCount()) {
        p.append();
    } else {
        p.next();
        if (p.eof())
            p.append();
        else
            p.insert();
    }
}

} // namespace

void TTabWystaw::btnDodajTowarClick(QObject*)
{
    if (PozycjeZablokowane()) {
        k7::messageBox(QStringLiteral("Uwaga"), lblBlokada->text(), k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return;
    }
    try {
        // 1.
        ED_Wplacono->clear();
        ED_WplaconoChange(ED_Wplacono);
        k7::db::Table& T = *m_okno.Engine->Towary;
        const QString ident = CB_Towary->currentText();
        // 2.-4. A text that names no goods is refused like an empty one, instead of
        // adding whatever goods row happened to be current.
        if (ident.isEmpty() || ident == QLatin1String("<brak>") ||
            (!T.isEmpty() && !T.locate(QStringLiteral("IDENT"), ident))) {
            Uwaga(QStringLiteral("Proszę wybrać towar z listy."));
            return;
        }
        if (T.isEmpty())
            return;
        // 5.
        const double magazyn = T.fieldByName(QStringLiteral("MAGAZYN"))->asFloat();
        if (m_okno.Uslugi().ustawienia->Ustawienia().wersjaMagazynowa) {
            if (KwotaZerowa(magazyn)) {
                Uwaga(QStringLiteral("Brak towaru w magazynie !"));
                return;
            }
            if (T.fieldByName(QStringLiteral("MINIMUM"))->asFloat() > magazyn)
                Uwaga(QStringLiteral(
                          "Ilość towaru w magazynie jest poniżej ustalonego minimum ! Stan magazynu: ") +
                      T.fieldByName(QStringLiteral("MAGAZYN"))->asString());
        }
        // 6.
        const QString vat = T.fieldByName(QStringLiteral("VAT"))->asString();
        if (CzyPusty(T.fieldByName(QStringLiteral("NETTO"))->asString()) || CzyPusty(vat)) {
            Uwaga(QStringLiteral("Cena netto lub stawka VAT nie są podane."));
            return;
        }
        // 7.-8. The goods go with the line itself, so inserting, deleting and renumbering lines never
        // pairs a line with another line's goods.
        k7::db::Table& P = *m_okno.Engine->pozycje;
        const int linii = P.recordCount();
        MiejsceNowejPozycji(P);
        P.fieldByName(QStringLiteral("LP"))->setAsInteger(linii + 1);
        P.fieldByName(QStringLiteral("ID_TOWARU"))
            ->setAsString(T.fieldByName(QStringLiteral("IDENT"))->asString());
        P.fieldByName(QStringLiteral("NAZWA"))
            ->setAsString(T.fieldByName(QStringLiteral("NAZWA"))->asString());
        P.fieldByName(QStringLiteral("PKWIU"))
            ->setAsString(T.fieldByName(QStringLiteral("PKWIU"))->asString());
        P.fieldByName(QStringLiteral("ILOSC"))
            ->setAsFloat(m_okno.Uslugi().ustawienia->Ustawienia().wersjaMagazynowa && magazyn < 1 ? magazyn
                                                                                                  : 1.0);
        P.fieldByName(QStringLiteral("JM"))->setAsString(T.fieldByName(QStringLiteral("JM"))->asString());
        P.fieldByName(QStringLiteral("KLASA"))
            ->setAsString(T.fieldByName(QStringLiteral("KLASA"))->asString());
        P.fieldByName(QStringLiteral("VAT"))->setAsString(vat);
        // 9.
        double stawka = 0;
        if (!(vat.isEmpty() || vat == QLatin1String("zw.") || vat == QLatin1String("nd.") ||
              vat == QLatin1String("np.")))
            stawka = k7::strToFloatDef(vat, 0);
        // 10.
        const unsigned int n = unsigned(std::max(0, m_okno.Uslugi().ustawienia->Ustawienia().precyzja));
        if (checkLiczOdNetto->isChecked()) {
            const double netto = T.fieldByName(QStringLiteral("NETTO"))->asFloat();
            P.fieldByName(QStringLiteral("NETTO_JEDN"))->setAsFloat(netto);
            P.fieldByName(QStringLiteral("NETTO"))->setAsFloat(netto);
            P.fieldByName(QStringLiteral("KWOTAVAT"))->setAsFloat(Zaokraglij(netto * stawka * 0.01, n));
            const double brutto = Zaokraglij(netto + netto * stawka * 0.01, n);
            P.fieldByName(QStringLiteral("BRUTTO_JEDN"))->setAsFloat(brutto);
            P.fieldByName(QStringLiteral("BRUTTO"))->setAsFloat(brutto);
        } else {
            const double brutto = T.fieldByName(QStringLiteral("BRUTTO"))->asFloat();
            const double kwota = Zaokraglij(brutto * stawka / (stawka + 100), n);
            P.fieldByName(QStringLiteral("BRUTTO_JEDN"))->setAsFloat(brutto);
            P.fieldByName(QStringLiteral("BRUTTO"))->setAsFloat(brutto);
            P.fieldByName(QStringLiteral("KWOTAVAT"))->setAsFloat(kwota);
            P.fieldByName(QStringLiteral("NETTO_JEDN"))->setAsFloat(brutto - kwota);
            P.fieldByName(QStringLiteral("NETTO"))->setAsFloat(brutto - kwota);
        }
        // 11.
        // Only the discount of the contractor on the document counts, not of one
        // chosen before it.
        k7::db::Table& K = *m_okno.Engine->Kontrahenci;
        const bool swoj = K.isActive() && !K.isEmpty() &&
                          K.fieldByName(QStringLiteral("IDENT"))
                                  ->asString()
                                  .compare(CB_Kontrahenci->currentText(), Qt::CaseInsensitive) == 0;
        const QString r = swoj ? K.fieldByName(QStringLiteral("RABAT"))->asString() : QString();
        rabat = !r.isEmpty() && TekstNaCalkowita(r) != 0 ? TekstNaCalkowita(r) : 0;
        P.fieldByName(QStringLiteral("RABATPR"))->setAsInteger(rabat);
        // 12.
        P.post();
        PrzeliczRabat();
        Wylicz();
        // 13.
        ZaplaconoWCalosci();
    } catch (const std::exception& e) {
        ZglosBlad(&m_okno, QStringLiteral("btnDodajTowarClick()"), e);
    }
}

void TTabWystaw::btnDodajPozClick(QObject*)
{
    // A stored document that later ones build on keeps its lines (UstawBlokade).
    if (PozycjeZablokowane())
        return;
    try {
        k7::db::Table& P = *m_okno.Engine->pozycje;
        if (Edytowany(&P))
            P.post();
        const int linii = P.recordCount();
        MiejsceNowejPozycji(P);
        P.fieldByName(QStringLiteral("LP"))->setAsInteger(linii + 1);
        P.fieldByName(QStringLiteral("NAZWA"))->setAsString(QString());
        P.fieldByName(QStringLiteral("PKWIU"))->setAsString(QString());
        P.fieldByName(QStringLiteral("RABATPR"))->setAsInteger(rabat);
        if (m_okno.Uslugi().ustawienia->Ustawienia().domyslnyVat)
            P.fieldByName(QStringLiteral("VAT"))
                ->setAsString(m_okno.Uslugi().ustawienia->Ustawienia().stawkaDomyslnegoVat);
    } catch (const std::exception& e) {
        ZglosBlad(&m_okno, QStringLiteral("btnDodajPozClick()"), e);
    }
}

void TTabWystaw::btnUsunPozClick(QObject*)
{
    // A stored document that later ones build on keeps its lines (UstawBlokade).
    if (PozycjeZablokowane())
        return;
    try {
        k7::db::Table& P = *m_okno.Engine->pozycje;
        if (P.isEmpty() && P.state() != DataSetState::Insert)
            return;
        if (k7::messageBox(QStringLiteral("Pytanie"), QStringLiteral("Czy na pewno usunąć wybraną pozycję?"),
                           k7::MessageIcon::Question, k7::MessageButton::Yes | k7::MessageButton::No,
                           k7::MessageButton::No) != k7::MessageButton::Yes)
            return;
        P.remove();
        // Also after the last line: the totals then show an empty document, not
        // that line's amounts.
        Wylicz();
    } catch (const std::exception& e) {
        ZglosBlad(&m_okno, QStringLiteral("btnUsunClick()"), e);
    }
}

void TTabWystaw::btnPotwierdzPozClick(QObject* Sender)
{
    // Everything the discount pass and the totals read: each line as the scratch table holds it, the
    // settings they follow and the totals they left. Lines confirmed with nothing changed since (the save
    // right after the last line was confirmed) would only be computed and written once more, so they are
    // left as they are; any change, in a line or a setting, confirms them all again.
    static const char* const potwierdzone = "k7PotwierdzonePozycje";
    const auto stan = [this] {
        QByteArray s;
        QDataStream out(&s, QIODevice::WriteOnly);
        k7::db::Table& P = *m_okno.Engine->pozycje;
        if (!P.isActive() || !m_okno.Engine->stawkiVAT->isActive())
            return QByteArray();
        const int wiersze = P.rowCount();
        out << P.indexFieldNames() << wiersze << P.fieldCount() << P.recNo();
        for (int r = 0; r < wiersze; ++r) {
            out << P.bookmarkAt(r).key.isEmpty();
            for (int c = 0; c < P.fieldCount(); ++c)
                out << P.valueAt(r, c);
        }
        out << checkLiczOdNetto->isChecked() << m_okno.Uslugi().ustawienia->Ustawienia().precyzja
            << CB_Rodzaj->currentText() << CB_Rodzaj_Tmp->currentText() << CB_FormaPl->currentText()
            << ED_Kurs->text() << CB_Kontrahenci->currentText() << suma_netto << suma_vat << suma_brutto
            << do_zaplaty << pozostalo << ED_Wplacono->text() << m_okno.Engine->stawkiVAT->rowCount();
        return s;
    };
    try {
        if (Edytowany(m_okno.Engine->pozycje))
            m_okno.Engine->pozycje->post();
        CB_TerminPlChange(Sender);
        const QByteArray przed = stan();
        if (!przed.isEmpty() && property(potwierdzone).toByteArray() == przed)
            return;
        setProperty(potwierdzone, QVariant());
        if (PotwierdzRabatyISumy())
            setProperty(potwierdzone, stan());
    } catch (const std::exception& e) {
        setProperty(potwierdzone, QVariant());
        ObslugaWyjatku(&m_okno, QStringLiteral("btnPotwierdzPozClick()"), e, false);
    }
}

void TTabWystaw::ZaplaconoWCalosci()
{
    if (!FormaZaplacona(CB_FormaPl->currentText()) ||
        CB_Rodzaj_Tmp->currentText() == QLatin1String(RodzajZaliczkowa))
        return;
    // What is left joins what is paid: the whole amount is paid, whether or not
    // the totals had already counted it as paid.
    do_zaplaty += pozostalo;
    pozostalo = 0;
    ED_Wplacono->setText(Kwota2(do_zaplaty));
    ED_Pozostalo->setText(Kwota2(0));
}

void TTabWystaw::DBGrid_PozycjeKeyDown(QObject*, int& Key)
{
    // A locked document's lines are only looked at: no key adds, deletes or edits one.
    if (PozycjeZablokowane()) {
        if (Key == 13 || Key == 45 || Key == 46)
            Key = 0;
        return;
    }
    try {
        k7::db::Table& P = *m_okno.Engine->pozycje;
        ED_Wplacono->clear();
        ED_WplaconoChange(ED_Wplacono);
        switch (Key) {
        case 13:
            // A cell editor has handed its value over and closed before this key
            // arrives.
            if (Edytowany(&P))
                btnPotwierdzPozClick(DBGrid_Pozycje);
            else if (!P.isEmpty())
                P.edit();
            Key = 0;
            break;
        case 27:
            if (DBGrid_Pozycje->editorOpen())
                return;
            P.cancel();
            Wylicz();
            Key = 0;
            break;
        case 45:
            btnDodajPozClick(DBGrid_Pozycje);
            Key = 0;
            break;
        case 46:
            if (!DBGrid_Pozycje->editorOpen()) {
                btnUsunPozClick(DBGrid_Pozycje);
                Key = 0;
            }
            break;
        default:
            break;
        }
        ZaplaconoWCalosci();
    } catch (const std::exception& e) {
        ZglosBlad(&m_okno, QStringLiteral("DBGrid_PozycjeKeyDown()"), e);
    }
}

void TTabWystaw::DBGrid_PozycjeExit(QObject* Sender)
{
    try {
        btnPotwierdzPozClick(Sender);
    } catch (...) {
    }
}

void TTabWystaw::DBGrid_PozycjeColExit(QObject* Sender)
{
    if (m_okno.Engine && Edytowany(m_okno.Engine->pozycje))
        btnPotwierdzPozClick(Sender);
}

void TTabWystaw::DBGrid_PozycjeMouseDown(QObject* Sender, const QPoint& punkt)
{
    // The grid's coordinates taken as the window's: a point where the window has
    // no child confirms the line.
    if (!childAt(punkt))
        btnPotwierdzPozClick(Sender);
}

void TTabWystaw::PopupMenu1Click(QAction* Sender)
{
    const int i = int(Popup_Pozycje->actions().indexOf(Sender));
    if (i < 0 || i >= int(std::size(KolumnyPozycji)))
        return;
    // A checkable item has already toggled its mark when it is triggered.
    if (!Sender->isCheckable())
        Sender->setChecked(!Sender->isChecked());
    const int kolumna = DBGrid_Pozycje->columnOfField(QLatin1String(KolumnyPozycji[i].pole));
    if (kolumna < 0)
        return;
    DBGrid_Pozycje->setColumnVisible(kolumna, Sender->isChecked());
    const int polowa = DBGrid_Pozycje->width() / 2;
    if (DBGrid_Pozycje->columnWidth(kolumna) > polowa)
        DBGrid_Pozycje->setColumnWidth(kolumna, polowa);
}

void TTabWystaw::FormatyRabatu()
{
    const QString format = FormatKwoty(k7::formats().currencyDecimals);
    for (const char* pole : {"NETTO", "BRUTTO", "BRUTTO_JEDN", "NETTO_JEDN", "KWOTAVAT"})
        m_okno.Engine->pozycje->fieldByName(QLatin1String(pole))->setDisplayFormat(format);
    if (m_okno.Engine->Kontrahenci->isActive())
        m_okno.Engine->Kontrahenci->locate(QStringLiteral("IDENT"), CB_Kontrahenci->currentText(),
                                           LocateOption::CaseInsensitive);
}

bool TTabWystaw::PrzeliczRabat()
{
    FormatyRabatu();
    try {
        k7::db::Table& P = *m_okno.Engine->pozycje;
        const int wiersz = P.recNo();
        const bool wynik = PrzeliczRabatPozycji(P, checkLiczOdNetto->isChecked(),
                                                m_okno.Uslugi().ustawienia->Ustawienia().precyzja);
        if (wiersz > 0)
            P.setRecNo(wiersz);
        return wynik;
    } catch (const std::exception& e) {
        ZglosBlad(&m_okno, QStringLiteral("PrzeliczRabat()"), e);
        return false;
    }
}

// ================================================================= totals

ParametryWyliczenia TTabWystaw::ParametrySum(bool& kursJest)
{
    const QString format = FormatKwoty(k7::formats().currencyDecimals);
    for (const char* pole : {"NETTO", "KWOTAVAT", "BRUTTO"})
        m_okno.Engine->stawkiVAT->fieldByName(QLatin1String(pole))->setDisplayFormat(format);
    ParametryWyliczenia par;
    par.liczOdNetto = checkLiczOdNetto->isChecked();
    par.rodzaj = CB_Rodzaj->currentText();
    par.rodzajWidoczny = CB_Rodzaj_Tmp->currentText();
    par.formaPl = CB_FormaPl->currentText();
    par.precyzja = m_okno.Uslugi().ustawienia->Ustawienia().precyzja;
    double kurs = 0;
    kursJest = k7::tryReadTypedNumber(ED_Kurs->text(), kurs);
    if (kursJest)
        par.kurs = kurs;
    par.przelicznik = przelicznik;
    return par;
}

void TTabWystaw::PokazSumy(const SumyDokumentu& s, bool kursJest)
{
    suma_netto = s.netto;
    suma_vat = s.vat;
    suma_brutto = s.brutto;
    if (s.kwotaFunduszu)
        kwota_funduszu = *s.kwotaFunduszu;
    if (s.doZaplaty)
        do_zaplaty = *s.doZaplaty;
    ED_Wplacono->setText(k7::floatToStr(do_zaplaty));
    ED_Netto->setText(Kwota2(suma_netto));
    ED_VAT->setText(Kwota2(suma_vat));
    ED_Brutto->setText(Kwota2(suma_brutto));
    // A document without lines has no amount to write out.
    ED_Slownie->setText(m_okno.Engine->pozycje->isEmpty() ? QString()
                                                          : KwotaSlownie(Kwota2(suma_brutto), false));
    ED_WplaconoChange(ED_Wplacono);
    // A rate that is no number is reported once the totals are shown; the home-currency columns stay
    // empty (also while a rate that no table gave is still to be typed).
    if (!kursJest && !ED_Kurs->text().trimmed().isEmpty())
        k7::refuseNumber(QStringLiteral("Kurs"), ED_Kurs->text());
}

// The confirmation's discount pass and totals, written to the scratch tables by one transaction.
bool TTabWystaw::PotwierdzRabatyISumy()
{
    FormatyRabatu();
    bool poRabatach = false, zapisane = false;
    try {
        k7::db::Table& P = *m_okno.Engine->pozycje;
        if (!P.isActive())
            return PrzeliczRabat();
        bool kursJest = false;
        ParametryWyliczenia par = ParametrySum(kursJest);
        const int wiersz = P.recNo();
        const std::optional<SumyDokumentu> s =
            PotwierdzPozycje(P, *m_okno.Engine->stawkiVAT, par, poRabatach);
        if (wiersz > 0)
            P.setRecNo(wiersz);
        if (!s)
            return false;
        zapisane = true;
        PokazSumy(*s, kursJest);
        if (wiersz > 0)
            P.setRecNo(wiersz);
        return true;
    } catch (const std::exception& e) {
        ZglosBlad(&m_okno, poRabatach ? QStringLiteral("Wylicz()") : QStringLiteral("PrzeliczRabat()"), e);
        // A rate that is no number is reported once; the lines and totals are stored all the same.
        return zapisane;
    }
}

void TTabWystaw::Wylicz()
{
    // Without a data module there is nothing to add up; a damaged scratch table is reported below.
    if (!m_okno.Engine)
        return;
    try {
        bool kursJest = false;
        const ParametryWyliczenia par = ParametrySum(kursJest);
        k7::db::Table& P = *m_okno.Engine->pozycje;
        // Before the after-connect start has opened the lines (settings being
        // loaded) there is nothing to add up.
        if (!P.isActive())
            return;
        if (Edytowany(&P))
            P.post();
        const int wiersz = P.recNo();
        PokazSumy(WyliczStawki(P, *m_okno.Engine->stawkiVAT, par), kursJest);
        if (wiersz > 0)
            P.setRecNo(wiersz);
    } catch (const std::exception& e) {
        ZglosBlad(&m_okno, QStringLiteral("Wylicz()"), e);
    }
}
