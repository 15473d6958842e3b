// Numbering of the "Wystaw" tab: the number shown, its buttons and the counters.

#include "editor/PomocnikiEdytora.h"

#include "common/RodzajeDokumentow.h"
#include "data/Numeracja.h"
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

void TForm_MainFaktury::UstawNumeracje(bool czesciowo)
{
    const k7::db::LocateOptions opcje =
        czesciowo ? k7::db::LocateOptions(LocateOption::PartialKey) : k7::db::LocateOptions();
    Engine->Sprzedawcy->locate(QStringLiteral("IDENT"), CB_Sprzedawcy->currentText(), opcje);
    Engine->Numeracje->locate(QStringLiteral("ID_NUMERACJI"),
                              Engine->Sprzedawcy->fieldByName(QStringLiteral("ID_NUMERACJI"))->value(),
                              opcje);
}

bool TForm_MainFaktury::PokazNumer(OperacjaNumeru operacja, bool ustawLicznik)
{
    const auto r = RodzinaDlaOperacji(operacja, checkProforma->isChecked(), CB_Rodzaj->currentText(),
                                      CB_Rodzaj_Tmp->currentText(), rozliczenie_zaliczek);
    if (!r)
        return false;
    k7::db::Table& N = *Engine->Numeracje;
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
        licznik = WolnyLicznik(*Engine, r->licznik, licznik, DateTimePicker1->date(), wzor, r->sufiks);
    ED_NrFaktury->setText(numer_faktury(licznik, DateTimePicker1->date(), wzor) + r->sufiks);
    if (ustawLicznik)
        aktualny_licznik = licznik;
    return true;
}

void TForm_MainFaktury::ZmienNumer(bool wGore)
{
    k7::db::Table& N = *Engine->Numeracje;
    // Editing an empty table would start a new row, which has no identifier and cannot be stored.
    if (!N.locate(QStringLiteral("ID_NUMERACJI"),
                  Engine->Sprzedawcy->fieldByName(QStringLiteral("ID_NUMERACJI"))->value(),
                  LocateOption::PartialKey)) {
        Uwaga(BrakNumeracji);
        return;
    }
    N.edit();
    const auto r =
        RodzinaDlaOperacji(OperacjaNumeru::ZmianaLicznika, checkProforma->isChecked(),
                           CB_Rodzaj->currentText(), CB_Rodzaj_Tmp->currentText(), rozliczenie_zaliczek);
    k7::db::Field* f = N.fieldByName(r->licznik);
    int licznik = f->asInteger();
    if (wGore)
        ++licznik;
    else if (licznik > 0)
        --licznik;
    f->setAsInteger(licznik);
    N.post();
    PokazNumer(OperacjaNumeru::ZmianaLicznika, true);
}

void TForm_MainFaktury::SpeedButton58Click(QObject*)
{
    ZmienNumer(true);
}

void TForm_MainFaktury::SpeedButton57Click(QObject*)
{
    ZmienNumer(false);
}

void TForm_MainFaktury::SpeedButton56Click(QObject*)
{
    k7::messageBox(
        k7::MessageService::applicationTitle(),
        QStringLiteral("Aby zwiększyć bądź zmniejszyć aktualny numer o 1 można skorzystać \nodpowiednio z "
                       "przycisków \"+\" oraz \"-\".\nWięcej opcji związanych z numeracją (zmiana aktualnego "
                       "\nnumeru, format numeracji) znajduje się w zakładce administracja."),
        k7::MessageIcon::Information, k7::MessageButton::Ok);
}

void TForm_MainFaktury::AktNumeracje()
{
    try {
        // Each family is judged by its own documents, so an empty table restarts
        // nothing.
        ResetujLiczniki(*Engine, QDate::currentDate(),
                        Uslugi().ustawienia->Ustawienia().nowaNumeracjaWMiesiacu);
        Engine->Numeracje->refresh();
        btnNowaClick(nullptr);
    } catch (const std::exception& e) {
        ObslugaWyjatku(this, QStringLiteral("AktNumeracje()"), e, true);
    }
}
