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
    int licznik = N.fieldByName(r->licznik)->asInteger();
    if (wGore)
        ++licznik;
    else if (licznik > 0)
        --licznik;
    const QVariant id = N.fieldByName(QStringLiteral("ID_NUMERACJI"))->value();
    UstawLicznikNumeracji(*m_okno.Engine->DB, id, r->licznik, licznik,
                          QStringLiteral("Licznik numeracji nie został zmieniony; spróbuj ponownie za chwilę."));
    if (!N.takeStoredValues(N.currentRow(), {{r->licznik, licznik}})) {
        N.refresh();
        N.locate(QStringLiteral("ID_NUMERACJI"), id);
    }
    PokazNumer(OperacjaNumeru::ZmianaLicznika, true);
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
