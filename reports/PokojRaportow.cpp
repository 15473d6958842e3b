#include "reports/PokojRaportow.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "reports/QR_Listy.h"
#include "reports/QR_Zestawienie.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/MainFaktury.h"

#include <QLineEdit>

namespace {

class PokojRaportow : public TPokoj
{
public:
    // The lists and summaries go with the window whose data sets they print.
    ~PokojRaportow() override
    {
        ZwolnijListyKartotek();
        ZwolnijZestawienia();
    }

    void Buduj(TForm_MainFaktury& o) override { o.TabSheet10 = o.BudujPKPiR(); }

    void Polacz(TForm_MainFaktury& o) override
    {
        o.PolaczListyKartotek();
        TForm_MainFaktury* w = &o;
        auto klik = [w](QToolButton* b, void (TForm_MainFaktury::*h)(QObject*)) { k7::onClick(b, w, h); };
        // Signals without a binder of their own, behind the same last guard.
        auto chronione = [](auto f) {
            return [f] {
                try {
                    f();
                } catch (const std::exception& e) {
                    k7::showException(e);
                }
            };
        };
        klik(o.btnPKPiR, &TForm_MainFaktury::btnPKPiRClick);
        klik(o.btn1, &TForm_MainFaktury::btn1Click);
        klik(o.btn2, &TForm_MainFaktury::btn2Click);
        klik(o.btn3, &TForm_MainFaktury::btn3Click);
        klik(o.SpeedButton48, &TForm_MainFaktury::SpeedButton48Click);
        klik(o.SpeedButton49, &TForm_MainFaktury::SpeedButton49Click);
        klik(o.SpeedButton50, &TForm_MainFaktury::SpeedButton50Click);
        klik(o.SpeedButton51, &TForm_MainFaktury::SpeedButton51Click);
        klik(o.SpeedButton52, &TForm_MainFaktury::SpeedButton52Click);
        klik(o.SpeedButton53, &TForm_MainFaktury::SpeedButton53Click);
        klik(o.SpeedButton54, &TForm_MainFaktury::SpeedButton54Click);
        klik(o.SpeedButton55, &TForm_MainFaktury::SpeedButton55Click);
        klik(o.Button1, &TForm_MainFaktury::Button1Click);
        if (o.btnRejestr)
            klik(o.btnRejestr, &TForm_MainFaktury::btnRejestrClick);
        if (o.Panel6)
            klik(o.Panel6, &TForm_MainFaktury::Panel6Click);
        if (o.btnWykresy)
            klik(o.btnWykresy, &TForm_MainFaktury::btnWykresyClick);
        k7::onChange(o.cbbPKPiROkres, w, &TForm_MainFaktury::cbbPKPiROkresChange);
        k7::onChange(o.ComboBox3, w, &TForm_MainFaktury::ComboBox3Change);
        k7::onChange(o.ComboBox5, w, &TForm_MainFaktury::ComboBox5Change);
        k7::onChange(o.ComboBox6, w, &TForm_MainFaktury::ComboBox6Change);
        QObject::connect(o.Edit6, &QLineEdit::editingFinished, w, chronione([w] { w->Edit6Exit(w->Edit6); }));
        QObject::connect(o.DBGrid2, &k7::DataGrid::dblClicked, w,
                         chronione([w] { w->DBGrid2DblClick(w->DBGrid2); }));
        o.DBGrid2->setOnKeyPress([w](QChar& k) {
            try {
                w->DBGrid2KeyPress(k);
            } catch (const std::exception& e) {
                k7::showException(e);
            }
        });
        o.DBGrid2->setOnKeyDown([w](int& k, Qt::KeyboardModifiers) {
            try {
                w->DBGrid2KeyDown(k);
            } catch (const std::exception& e) {
                k7::showException(e);
            }
        });
    }

    void Aktywuj(TForm_MainFaktury& o, int zakladka) override
    {
        if (zakladka != 5)
            return;
        o.Uslugi().edytor->WczytajSprzedawcow(o.cbbPKPiRSprzedawca);
        o.Uslugi().edytor->WczytajSprzedawcow(o.ComboBox6);
        o.Uslugi().edytor->WczytajKontrahentow(o.ComboBox7);
        o.btn3Click(o.btn3);
        o.SpeedButton53Click(o.SpeedButton53);
        if (o.Engine && o.Engine->Q_Ksiega->isActive())
            o.Engine->Q_Ksiega->last();
    }

    void Zdarzenie(TForm_MainFaktury& o, Etap etap) override
    {
        switch (etap) {
        case Etap::PoUtworzeniuModulu:
            o.dbgrdZdarzenia->setDataSource(o.Engine->dsZdarzenia);
            o.dbgrdZdarzenia->setColumns(
                {k7::GridColumn(QStringLiteral("IDENT"), QStringLiteral("Identyfikator"), 320)});
            o.dbgrdZdarzenia->setReadOnly(false);
            o.DBGrid2->setDataSource(o.Engine->dsKsiega);
            o.DBGrid2->setColumns(
                {k7::GridColumn(QStringLiteral("NR_KSIEGA"), QStringLiteral("Numer wpisu"), 110),
                 k7::GridColumn(QStringLiteral("DATA_WYST"), QStringLiteral("Data wystawienia"), 110),
                 k7::GridColumn(QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("Sprzedawca"), 140),
                 k7::GridColumn(QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("Kontrahent"), 140),
                 k7::GridColumn(QStringLiteral("NR_DOKUMENTU"), QStringLiteral("Dokument"), 120),
                 k7::GridColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"), 100),
                 k7::GridColumn(QStringLiteral("KOL"), QStringLiteral("Kolumna"), 60),
                 k7::GridColumn(QStringLiteral("ZDARZENIE"), QStringLiteral("Zdarzenie"), 240)});
            break;
        case Etap::PoPolaczeniu:
            // A new KPiR entry.
            o.SpeedButton55Click(nullptr);
            break;
        default:
            break;
        }
    }
};

} // namespace

std::unique_ptr<TPokoj> UtworzPokojRaportow()
{
    return std::make_unique<PokojRaportow>();
}
