/*
 * Builds the invoice tab of the main window, ties its widgets to the window's handlers and
 * prepares its lists at set stages. The class keeps no state of its own: widgets, data sets and
 * flags all belong to the window passed to each call. Polacz dereferences the widgets, so they
 * must exist before it runs. Many handlers go through Strzez, which catches a std::exception and
 * hands it to ObslugaWyjatku with the handler's name. Aktywuj and some stages call the same
 * handlers directly, so a change to one affects both clicks and start-up.
 */
#include "register/PokojRejestru.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/Events.h"
#include "register/ListyRejestru.h"
#include "register/StrzezZdarzenia.h"
#include "shell/MainFaktury.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>

namespace {

class PokojRejestru : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& o) override { o.TabSheet2 = o.BudujFaktury(); }

    // Meant to run once per window: Qt does not recognise repeated lambda connections, so a second
    // call would make each handler run twice per event.
    void Polacz(TForm_MainFaktury& o) override
    {
        using M = TForm_MainFaktury;
        // The lambdas copy this pointer because they outlive the call. As the context object of
        // the connections it also ends them when the window is destroyed.
        M* w = &o;
        QObject::connect(o.pgcFaktury, &QTabWidget::currentChanged, w,
                         Strzez(w, "pgcFakturyChange()", [w] { w->pgcFakturyChange(w->pgcFaktury); }));
        // toggled also fires when code changes the box, while clicked, used for the other boxes,
        // answers only a click. Setting the state it already has emits neither.
        QObject::connect(o.CheckBox_Uwzgledniaj, &QCheckBox::toggled, w,
                         [w] { w->CheckBox_UwzgledniajClick(w->CheckBox_Uwzgledniaj); });
        QObject::connect(o.checkKolor1, &QCheckBox::clicked, w, [w] { w->checkKolor1Click(w->checkKolor1); });

        // Filters: every control applies its filter at once.
        QObject::connect(o.chkFiltruj, &QCheckBox::clicked, w,
                         Strzez(w, "chkFiltrujClick()", [w] { w->chkFiltrujClick(w->chkFiltruj); }));
        // activated comes from the user's choice, even of the item already shown, and not from
        // setCurrentIndex, so code can change the period without starting this handler.
        QObject::connect(o.cbbOkres, &QComboBox::activated, w,
                         Strzez(w, "cbbOkresChange()", [w] { w->cbbOkresChange(w->cbbOkres); }));
        for (QCheckBox* c : {o.checkNieZaplac, o.checkpoterm, o.chkSprzed, o.checkPrzelew, o.checkRodzaj,
                             o.checkSprzed, o.checkKontr})
            QObject::connect(c, &QCheckBox::clicked, w,
                             Strzez(w, "FiltrujFaktury()", [w] { w->FiltrujFaktury(); }));
        for (QComboBox* c : {o.CB_Sprzed, o.CB_Kontr, o.ComboBox4}) {
            QObject::connect(c, &QComboBox::activated, w,
                             Strzez(w, "FiltrujFaktury()", [w] { w->FiltrujFaktury(); }));
            // Only an editable combo box has a line edit; for others the pointer is null. Typed
            // text filters on Enter or loss of focus, not at each key.
            if (c->lineEdit())
                QObject::connect(c->lineEdit(), &QLineEdit::editingFinished, w,
                                 Strzez(w, "FiltrujFaktury()", [w] { w->FiltrujFaktury(); }));
        }
        // dateChanged fires for setDate in code too, so setting both dates filters once for each
        // date that really changes, unless signals are blocked.
        for (QDateEdit* d : {o.CB_OdKiedy, o.CB_DoKiedy})
            QObject::connect(d, &QDateEdit::dateChanged, w,
                             Strzez(w, "FiltrujFaktury()", [w] { w->FiltrujFaktury(); }));

        QObject::connect(o.chkFiltry1, &QCheckBox::clicked, w,
                         Strzez(w, "chkFiltry1Click()", [w] { w->chkFiltry1Click(w->chkFiltry1); }));
        QObject::connect(o.RadioGroup1, &TRadioGroup::clicked, w,
                         Strzez(w, "FiltrujKP()", [w] { w->FiltrujKP(); }));
        for (QDateEdit* d : {o.DateTimePicker4, o.DateTimePicker5})
            QObject::connect(d, &QDateEdit::dateChanged, w,
                             Strzez(w, "FiltrujKP()", [w] { w->FiltrujKP(); }));
        // Filters at each keystroke, but not when code calls setText.
        QObject::connect(o.Filtr1, &QLineEdit::textEdited, w,
                         Strzez(w, "FiltrujKP()", [w] { w->FiltrujKP(); }));
        QObject::connect(o.Edit2, &QLineEdit::editingFinished, w,
                         Strzez(w, "Edit2Exit()", [w] { w->Edit2Exit(w->Edit2); }));

        QObject::connect(o.chkFiltrujZakup, &QCheckBox::clicked, w, Strzez(w, "chkFiltrujZakupClick()", [w] {
                             w->chkFiltrujZakupClick(w->chkFiltrujZakup);
                         }));
        for (QDateEdit* d : {o.DateTimePickerZOD, o.DateTimePickerZDO})
            QObject::connect(d, &QDateEdit::dateChanged, w,
                             Strzez(w, "FiltrujZakupowe()", [w] { w->FiltrujZakupowe(); }));
        for (QComboBox* c : {o.ZSprzedawca, o.ZKontrahent}) {
            QObject::connect(c, &QComboBox::activated, w,
                             Strzez(w, "FiltrujZakupowe()", [w] { w->FiltrujZakupowe(); }));
            if (c->lineEdit())
                QObject::connect(c->lineEdit(), &QLineEdit::editingFinished, w,
                                 Strzez(w, "FiltrujZakupowe()", [w] { w->FiltrujZakupowe(); }));
        }

        // Navigation, refresh, delete: the bottom row and the basic list's own row.
        auto nav = [&](QToolButton* a, QToolButton* b, void (M::*h)(QObject*), const char* origin) {
            // Both buttons share one handler, and each passes itself as the sender. The origin
            // pointer is stored in the connection, not its text, so it must be a string literal or
            // live as long.
            for (QToolButton* x : {a, b})
                QObject::connect(x, &QToolButton::clicked, w, Strzez(w, origin, [w, x, h] { (w->*h)(x); }));
        };
        nav(o.SpeedButton29, o.SpeedButton45, &M::SpeedButton29Click, "SpeedButton29Click()");
        nav(o.SpeedButton30, o.SpeedButton42, &M::SpeedButton30Click, "SpeedButton30Click()");
        nav(o.SpeedButton31, o.SpeedButton43, &M::SpeedButton31Click, "SpeedButton31Click()");
        nav(o.SpeedButton32, o.SpeedButton44, &M::SpeedButton32Click, "SpeedButton32Click()");
        nav(o.SpeedButton33, o.SpeedButton46, &M::SpeedButton33Click, "SpeedButton33Click()");
        nav(o.btnNav05, o.SpeedButton41, &M::btnNav05Click, "btnNav05Click()");

        QObject::connect(o.btnWczytajFakture, &QToolButton::clicked, w,
                         [w] { w->btnWczytajFaktureClick(w->btnWczytajFakture); });
        QObject::connect(o.btnWczytajKopie, &QToolButton::clicked, w,
                         [w] { w->btnWczytajKopieClick(w->btnWczytajKopie); });
        QObject::connect(o.Panel5, &QToolButton::clicked, w, [w] { w->Panel5Click(w->Panel5); });
        QObject::connect(o.btnZnajdzF, &QToolButton::clicked, w,
                         Strzez(w, "btnZnajdzFClick()", [w] { w->btnZnajdzFClick(w->btnZnajdzF); }));

        // "Zapisz jako...": the kinds in their order, -1 the export invoice.
        o.PopupZapisz->clear();
        // The number, not the position, goes to ZapiszJako: the seventh entry passes -1 and the
        // eighth passes 6. Entries can be reordered as long as each pair stays together.
        const std::pair<const char*, int> rodzaje[] = {
            {"faktura VAT", 0}, {"VAT MP", 1}, {"VAT marża", 2},          {"VAT wew.", 3},
            {"rachunek", 4},    {"VAT RR", 5}, {"faktura exportowa", -1}, {"faktura zaliczkowa", 6}};
        for (const auto& [tekst, rodzaj] : rodzaje) {
            // A plain copy, because C++17 does not let a lambda capture a structured binding.
            const int r = rodzaj;
            QObject::connect(o.PopupZapisz->addAction(QString::fromUtf8(tekst)), &QAction::triggered, w,
                             Strzez(w, "ZapiszJako()", [w, r] { w->ZapiszJako(r); }));
        }
        // The basic list's menu: its load and copy items (printing is the printouts'; the clipboard line
        // is wired with the actions).
        const QList<QAction*> menu = o.PopupMenu1->actions();
        // The items are found by position: 0 loads, 1 copies. An item inserted before them would
        // take over their handlers; with fewer than two items neither is wired.
        if (menu.size() >= 2) {
            QObject::connect(menu[0], &QAction::triggered, w,
                             [w] { w->btnWczytajFaktureClick(w->btnWczytajFakture); });
            QObject::connect(menu[1], &QAction::triggered, w,
                             [w] { w->btnWczytajKopieClick(w->btnWczytajKopie); });
        }
        o.PolaczAkcjeRejestru();
        o.PolaczWydrukiListy();
        // The point is read in viewport coordinates, and popup needs a screen position, hence the
        // mapping.
        QObject::connect(o.dbgrdFaktury0, &QWidget::customContextMenuRequested, w, [w](const QPoint& p) {
            w->PopupMenu1->popup(w->dbgrdFaktury0->viewport()->mapToGlobal(p));
        });

        // Title clicks, double-click, Enter and Delete.
        struct Siatka
        {
            TDBGrid* g;
            // Null when a click on the grid's titles should do nothing.
            void (M::*tytul)(int);
            // Whether double-click and Enter load the invoice; Delete is wired for every grid
            // regardless.
            bool wczytuje;
        };
        const Siatka siatki[] = {
            {o.dbgrdFaktury0, &M::dbgrdFaktury0TitleClick, true},
            {o.dbgrdFaktury1, &M::dbgrdFaktury1TitleClick, true},
            {o.dbgrdKalvento2, &M::dbgrdKalvento2TitleClick, true},
            {o.dbgrdKalvento3, &M::dbgrdKalvento3TitleClick, true},
            {o.dbgrdFaktury4, &M::dbgrdFaktury4TitleClick, true},
            {o.dbgrdKalvento7, &M::dbgrdKalvento7TitleClick, true},
            {o.dbgrdKalvento5, nullptr, true},
            {o.dbgrdKalvento6, &M::dbgrdKalvento6TitleClick, false},
        };
        for (const Siatka& s : siatki) {
            // Copied out of the table, since siatki is local and gone by the time the lambdas run.
            TDBGrid* g = s.g;
            if (s.tytul) {
                auto h = s.tytul;
                QObject::connect(
                    g, &TDBGrid::titleClicked, w, [w, g, h](const QString&, const QString& tytul) {
                        // The signal brings the title's text, while the handlers take a column
                        // index. The first match wins, so two columns with the same title would
                        // both act as the leftmost; an unknown title does nothing.
                        for (int i = 0; i < g->columnCount(); ++i)
                            if (g->column(i).title == tytul) {
                                // Caught here rather than through Strzez, whose wrapper takes no
                                // arguments and could not receive the title.
                                try {
                                    (w->*h)(i);
                                } catch (const std::exception& blad) {
                                    ObslugaWyjatku(w, QStringLiteral("TitleClick()"), blad, true);
                                }
                                return;
                            }
                    });
            }
            if (s.wczytuje) {
                QObject::connect(g, &TDBGrid::dblClicked, w,
                                 [w] { w->btnWczytajFaktureClick(w->btnWczytajFakture); });
                g->setOnKeyPress([w](QChar& c) {
                    if (c.unicode() == 13) {
                        // Cleared through the reference before loading, so the grid gets back a
                        // null character instead of Enter.
                        c = QChar();
                        w->btnWczytajFaktureClick(w->btnWczytajFakture);
                    }
                });
            }
            g->setOnKeyDown([w](int& key, Qt::KeyboardModifiers) {
                // 46 is the Delete key's code here, not the character with that value. It runs the
                // same handler as the delete buttons, after zeroing the key.
                if (key == 46) {
                    key = 0;
                    w->btnNav05Click(w->btnNav05);
                }
            });
        }
    }

    void Aktywuj(TForm_MainFaktury& o, int zakladka) override
    {
        // Other tabs leave the flags and the lists untouched.
        if (zakladka != 1)
            return;
        // The flag is down only while the handler runs. A std::exception is caught below, so the
        // line that raises it again is reached after a failure too.
        o.ZmianaZakladki = false;
        try {
            o.pgcFakturyChange(o.pgcFaktury);
        } catch (const std::exception& blad) {
            ObslugaWyjatku(&o, QStringLiteral("pgcFakturyChange()"), blad, true);
        }
        o.ZmianaZakladki = true;
        o.dialog_szukania = true;
    }

    // The stages touch the engine's data sets and the window's grids, so both must exist by then.
    // Nothing is caught here: an exception goes to the caller.
    void Zdarzenie(TForm_MainFaktury& o, Etap etap) override
    {
        TForm_MainFaktury* w = &o;
        switch (etap) {
        case Etap::PoUtworzeniuModulu:
            o.porzadekFaktur = QString::fromLatin1(PorzadekDatyINumeru);
            // The FAKTURY table follows the list, which mostly stands on recent invoices: read newest
            // first, the table finds them among its first rows instead of reading every invoice.
            o.Engine->Faktury->setIndexFieldNames(QStringLiteral("DATA_WYST DESC"));
            o.dbgrdFaktury0->setDataSource(o.Engine->DS_LFaktury);
            o.DBGrid1->setDataSource(o.DS_pozycje);
            // The basic list and the receipts show their amounts with two decimals.
            for (const char* pole : {"NETTO", "WARTOSCVAT", "BRUTTO"})
                o.Engine->L_Faktury->fieldByName(QString::fromLatin1(pole))
                    ->setDisplayFormat(QStringLiteral("#0.00"));
            o.Engine->Q_KP->fieldByName(QStringLiteral("KWOTA"))->setDisplayFormat(QStringLiteral("#0.00"));
            break;
        case Etap::PoWczytaniuUstawien:
            // Called directly because loading a setting equal to the box's present state emits no
            // toggled, and code never causes clicked.
            o.CheckBox_UwzgledniajClick(o.CheckBox_Uwzgledniaj);
            o.checkKolor1Click(o.checkKolor1);
            break;
        case Etap::PoPokazaniu:
            // Set at this stage, so scrolling before it does not reach these two handlers through
            // this code.
            o.Engine->Faktury->setAfterScroll([w](k7::db::DataSet& ds) { w->fakturyAfterScroll(&ds); });
            o.Engine->L_Faktury->setAfterScroll([w](k7::db::DataSet& ds) { w->LFakturyAfterScroll(&ds); });
            break;
        case Etap::PoPolaczeniu:
            // The lists start sorted: the basic one by issue date and number, the others by number.
            o.dbgrdFaktury0TitleClick(1);
            o.dbgrdFaktury1TitleClick(0);
            o.dbgrdKalvento2TitleClick(0);
            o.dbgrdKalvento3TitleClick(0);
            o.dbgrdFaktury4TitleClick(0);
            break;
        default:
            break;
        }
    }
};

} // namespace

// The class is local to this source, so callers see it only as a TPokoj, which they own.
std::unique_ptr<TPokoj> UtworzPokojRejestru()
{
    return std::make_unique<PokojRejestru>();
}
