// Numbering of the "Wystaw" tab: the number shown, its buttons and the counters.

#include "editor/PomocnikiEdytora.h"
#include "editor/TabWystaw.h"

#include "common/RodzajeDokumentow.h"
#include "data/Numeracja.h"
#include "data/PoleceniaDokumentow.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/Platnosci.h"
#include "editor/WbrFktZaliczkowa.h"
#include "editor/Wyliczenia.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/Kontrolki.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>

using k7::db::DataSetState;
using k7::db::LocateOption;
using namespace edytor;
using namespace kontrolki;

// ================================================================= numbering

void TTabWystaw::UstawNumeracje(bool czesciowo)
{
    const k7::db::LocateOptions opcje =
        czesciowo ? k7::db::LocateOptions(LocateOption::PartialKey) : k7::db::LocateOptions();
    m_okno.Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), CB_Sprzedawcy->currentText(), opcje);
    m_okno.Engine->Numeracje->locate(
        QStringLiteral("ID_NUMERACJI"),
        m_okno.Engine->Sprzedawcy->fieldByName(QStringLiteral("ID_NUMERACJI"))->value(), opcje);
}

bool TTabWystaw::PokazNumer(OperacjaNumeru operacja, bool ustawLicznik)
{
    const auto r = RodzinaDlaOperacji(operacja, checkProforma->isChecked(), CB_Rodzaj->currentText(),
                                      CB_Rodzaj_Tmp->currentText(), rozliczenie_zaliczek);
    if (!r)
        return false;
    k7::db::Table& N = *m_okno.Engine->Numeracje;
    // Without a numbering row there is no number to propose; the save then says so.
    if (!N.isActive() || (N.isEmpty() && N.state() != DataSetState::Insert)) {
        ED_NrFaktury->clear();
        return true;
    }
    int licznik = N.fieldByName(r->licznik)->asInteger();
    const QString wzor = N.fieldByName(QStringLiteral("FORMAT"))->asString();
    // A proposal never repeats a stored number, whatever was done to the counters; only a counter the
    // user steps by hand is shown as it is.
    if (operacja != OperacjaNumeru::ZmianaLicznika)
        licznik = WolnyLicznik(*m_okno.Engine, r->licznik, licznik, DateTimePicker1->date(), wzor, r->sufiks);
    ED_NrFaktury->setText(numer_faktury(licznik, DateTimePicker1->date(), wzor) + r->sufiks);
    if (ustawLicznik)
        aktualny_licznik = licznik;
    return true;
}

void TTabWystaw::ZmienNumer(bool wGore)
{
    k7::db::Table& N = *m_okno.Engine->Numeracje;
    // Editing an empty table would start a new row, which has no identifier and cannot be stored.
    if (!N.locate(QStringLiteral("ID_NUMERACJI"),
                  m_okno.Engine->Sprzedawcy->fieldByName(QStringLiteral("ID_NUMERACJI"))->value(),
                  LocateOption::PartialKey)) {
        Uwaga(BrakNumeracji);
        return;
    }
    const auto r =
        RodzinaDlaOperacji(OperacjaNumeru::ZmianaLicznika, checkProforma->isChecked(),
                           CB_Rodzaj->currentText(), CB_Rodzaj_Tmp->currentText(), rozliczenie_zaliczek);
    const QVariant id = N.fieldByName(QStringLiteral("ID_NUMERACJI"))->value();
    const QVariant przeczytany = N.fieldByName(r->licznik)->value();
    int licznik = przeczytany.toInt();
    if (wGore)
        ++licznik;
    else if (licznik > 0)
        --licznik;
    // The step goes over the counter this desk shows, through the numbering's command: one another desk
    // moved meanwhile is not overwritten, and a step back to an issued number is asked first.
    QVariantMap zapisany;
    bool zgoda = false;
    for (;;) {
        try {
            zapisany = ZapiszPolaNumeracji(
                *m_okno.Engine->DB, id, {{r->licznik, licznik}}, {{r->licznik, przeczytany}},
                QStringLiteral("Licznik numeracji nie został zmieniony; spróbuj ponownie za chwilę."), zgoda,
                DateTimePicker1->date());
            break;
        } catch (const ObnizenieLicznika& o) {
            if (k7::messageBox(QStringLiteral("Uwaga"), o.tekst, k7::MessageIcon::Question,
                               k7::MessageButton::Yes | k7::MessageButton::No,
                               k7::MessageButton::No) != k7::MessageButton::Yes)
                return;
            zgoda = true;
        } catch (const ZmienionyLicznik& z) {
            Uwaga(QStringLiteral(
                      "Licznik numeracji został w tym czasie zmieniony na innym stanowisku (było %1, "
                      "jest %2), więc nie został zmieniony. Pokazany jest numer z zapisanego "
                      "licznika.")
                      .arg(przeczytany.toString(), z.wiersz.value(r->licznik).toString()));
            zapisany = z.wiersz;
            break;
        } catch (const OdmowaZapisu& o) {
            // Another desk held the row past the lock timeout: nothing changed.
            Uwaga(o.tekst);
            return;
        }
    }
    if (zapisany.isEmpty() || !N.takeStoredValues(N.currentRow(), zapisany)) {
        N.refresh();
        N.locate(QStringLiteral("ID_NUMERACJI"), id);
    }
    if (zapisany.isEmpty()) {
        Uwaga(BrakNumeracji);
        return;
    }
    PokazNumer(OperacjaNumeru::ZmianaLicznika, true);
    // The counter is shown as it stands; a number a stored document already holds is never shown unsaid.
    const int wolny = WolnyLicznik(*m_okno.Engine, r->licznik, aktualny_licznik, DateTimePicker1->date(),
                                   N.fieldByName(QStringLiteral("FORMAT"))->asString(), r->sufiks);
    if (wolny != aktualny_licznik)
        Uwaga(QStringLiteral("Numer %1 jest już zajęty: nosi go zapisany dokument albo wskazuje go zapisana "
                             "korekta, wpłata lub nota. Pierwszy wolny numer to %2.")
                  .arg(ED_NrFaktury->text(),
                       numer_faktury(wolny, DateTimePicker1->date(),
                                     N.fieldByName(QStringLiteral("FORMAT"))->asString()) +
                           r->sufiks));
}

void TTabWystaw::SpeedButton58Click(QObject*)
{
    ZmienNumer(true);
}

void TTabWystaw::SpeedButton57Click(QObject*)
{
    ZmienNumer(false);
}

void TTabWystaw::SpeedButton56Click(QObject*)
{
    k7::messageBox(
        k7::MessageService::applicationTitle(),
        QStringLiteral("Aby zwiększyć bądź zmniejszyć aktualny numer o 1 można skorzystać \nodpowiednio z "
                       "przycisków \"+\" oraz \"-\".\nWięcej opcji związanych z numeracją (zmiana aktualnego "
                       "\nnumeru, format numeracji) znajduje się w zakładce administracja."),
        k7::MessageIcon::Information, k7::MessageButton::Ok);
}

void TTabWystaw::AktNumeracje()
{
    try {
        // Each family is judged by its own documents, so an empty table restarts
        // nothing.
        ResetujLiczniki(*m_okno.Engine, QDate::currentDate(),
                        m_okno.Uslugi().ustawienia->Ustawienia().nowaNumeracjaWMiesiacu);
        m_okno.Engine->Numeracje->refresh();
        btnNowaClick(nullptr);
    } catch (const std::exception& e) {
        ObslugaWyjatku(&m_okno, QStringLiteral("AktNumeracje()"), e, true);
    }
}
