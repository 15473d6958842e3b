// The "Faktury" tab's actions on the selected document: corrective invoice and note, the accounting notes'
// menu, the clipboard line, and the wiring of the buttons that open the side documents.

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"
#include "register/TabFaktury.h"
#include "register/WierszSchowka.h"
#include "shell/IDokumentyDodatkowe.h"
#include "shell/IKorekty.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

// Reads the row the data set stands on, and has no guard for a closed or empty one. Callers make
// sure of a selected row first, or call it from a menu that works on the current invoice.
QString Pole(k7::db::DataSet& ds, const char* nazwa)
{
    return ds.fieldByName(QString::fromLatin1(nazwa))->asString();
}

// False, said by the documents room, when the basic list shows no invoice to act on.
bool FakturaWybrana(TForm_MainFaktury& okno)
{
    // A missing documents room counts as no selection, so callers need no null test of their own
    // before acting on the invoice.
    IDokumentyDodatkowe* d = okno.Uslugi().dokumenty;
    return d && d->FakturaWybrana();
}

} // namespace

QString WierszSchowka(const DaneSchowka& d, int precyzja, const k7::FormatSettings& fs)
{
    // Clamped before the cast, because a negative setting turned into unsigned would become a huge
    // number of places: -1 gives 0, and 12 gives 9.
    const unsigned n = unsigned(std::clamp(precyzja, 0, 9));
    auto kwota = [&](double v) {
        // The setting governs the rounding, while the text has two decimals whatever the setting
        // is.
        return k7::floatToStrF(Zaokraglij(v, n), k7::FloatFormat::Fixed, 15, 2, fs);
    };
    // An invalid date gives an empty field instead of dropping it, so the line keeps its seven
    // fields in the same order.
    const QString data = d.dataWyst.isValid()
                             ? k7::formatDateTime(fs.shortDateFormat, d.dataWyst.startOfDay(), fs)
                             : QString();
    return QStringList{d.numer,        data,         d.sprzedawca,   d.kontrahent,
                       kwota(d.netto), kwota(d.vat), kwota(d.brutto)}
        .join(QStringLiteral("   "));
}

void TTabFaktury::PolaczAkcjeRejestru()
{
    using M = TTabFaktury;
    // A failure that a handler does not catch itself reaches the error box.
    k7::onClick(btnKorekta, this, &M::btnKorektaClick);
    k7::onClick(btnNota, this, &M::btnNotaClick);
    // The documents room opens the side documents of the selected invoice.
    IDokumentyDodatkowe* d = m_okno.Uslugi().dokumenty;
    // Without the documents room these three buttons stay unconnected. The handlers keep a copy of
    // the pointer, so the room has to live as long as the buttons can be clicked.
    if (d) {
        k7::onClick(btnWydanie, this, [d] { d->Wydanie(); });
        k7::onClick(btnKasa, this, [d] { d->Kasa(); });
        k7::onClick(btnWezwanie, this, [d] { d->Wezwanie(); });
    }
    k7::onClick(Panel7, this, &M::Panel7Click);

    M* w = this;
    // The tab is the context object of these connections, so they end with it and the captured
    // pointer is not used after its destruction.
    connect(nowa1, &QAction::triggered, w, [w] { w->nowa1Click(w->pop_nt); });
    connect(archiwum3, &QAction::triggered, w, [w] { w->archiwum3Click(w->pop_nt); });
    connect(Kopiujdanedobuforapamici1, &QAction::triggered, w,
            [w] { k7::events::bind(w->PopupMenu1, w, &M::Kopiujdanedobuforapamici1Click)(); });
}

// The flag passed with the number tells the corrections room which family it belongs to: false for
// a basic invoice (sub-tab 0), true for an advance invoice (sub-tab 3). Other sub-tabs do nothing.
void TTabFaktury::btnKorektaClick(QObject*)
{
    IKorekty* k = m_okno.Uslugi().korekty;
    if (!k)
        return;
    try {
        switch (pgcFaktury->currentIndex()) {
        case 0:
            if (!FakturaWybrana(m_okno))
                return;
            // The number comes from the invoice table, not from the list on the screen;
            // LFakturyAfterScroll keeps the table on the row chosen in the list.
            k->NowaKorekta(Pole(*m_okno.Engine->Faktury, "NR_FAKTURY"), false);
            break;
        case 3:
            if (m_okno.Engine->Faktury_zal->recNo() == 0) {
                k7::showMessage(QStringLiteral("Proszę wybrać fakturę"));
                return;
            }
            k->NowaKorekta(Pole(*m_okno.Engine->Faktury_zal, "NR_F_ZAL"), true);
            break;
        default:
            return;
        }
    } catch (...) {
    }
}

void TTabFaktury::btnNotaClick(QObject*)
{
    try {
        if (!FakturaWybrana(m_okno) || !m_okno.Uslugi().korekty)
            return;
        m_okno.Uslugi().korekty->NowaNota(Pole(*m_okno.Engine->Faktury, "NR_FAKTURY"));
    } catch (...) {
    }
}

void TTabFaktury::Panel7Click(QObject*)
{
    // Under the button, whatever the window's layout.
    pop_nt->popup(Panel7->mapToGlobal(QPoint(0, Panel7->height())));
}

void TTabFaktury::nowa1Click(QObject*)
{
    if (m_okno.Uslugi().dokumenty)
        m_okno.Uslugi().dokumenty->NowaNotaKsiegowa();
}

void TTabFaktury::archiwum3Click(QObject*)
{
    if (m_okno.Uslugi().dokumenty)
        m_okno.Uslugi().dokumenty->ArchiwumNotKsiegowych();
}

void TTabFaktury::Kopiujdanedobuforapamici1Click(QObject*)
{
    k7::db::Table& f = *m_okno.Engine->Faktury;
    DaneSchowka d;
    d.numer = Pole(f, "NR_FAKTURY");
    // A null date is turned into an invalid QDate, which WierszSchowka writes as an empty field.
    const QVariant data = f.fieldByName(QStringLiteral("DATA_WYST"))->value();
    d.dataWyst = data.isNull() ? QDate() : data.toDate();
    d.sprzedawca = Pole(f, "ID_SPRZEDAWCY");
    d.kontrahent = Pole(f, "ID_KONTRAHENTA");
    d.netto = f.fieldByName(QStringLiteral("NETTO"))->asFloat();
    d.vat = f.fieldByName(QStringLiteral("WARTOSCVAT"))->asFloat();
    d.brutto = f.fieldByName(QStringLiteral("BRUTTO"))->asFloat();
    QGuiApplication::clipboard()->setText(
        WierszSchowka(d, m_okno.Uslugi().ustawienia->Ustawienia().precyzja, k7::formats()));
}
