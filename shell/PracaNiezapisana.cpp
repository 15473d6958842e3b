/*
 * Decides whether a window may drop typed work by comparing two text snapshots of it. A snapshot
 * joins what the input controls hold, followed by an optional extra text such as ObrazWierszy
 * gives. zapamietaj keeps one snapshot as the baseline; zmieniona builds a fresh one and compares,
 * so typing a value and then typing the old one back counts as no change. moznaZamknac puts the
 * question only when the two differ.
 */
#include "shell/PracaNiezapisana.h"

#include "platform/dataset/DataSet.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/MessageService.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

bool PytanieOZapisie(const std::function<bool()>& zapisz)
{
    // Both questions default to the answer that loses nothing: No here, Yes where the window can
    // save.
    if (!zapisz)
        return k7::messageBox(QStringLiteral("Pytanie"),
                              QStringLiteral("Zamknąć okno? Wpisane dane nie zostaną zachowane."),
                              k7::MessageIcon::Question, k7::MessageButton::Yes | k7::MessageButton::No,
                              k7::MessageButton::No) == k7::MessageButton::Yes;
    switch (k7::messageBox(
        QStringLiteral("Pytanie"), QStringLiteral("Zapisać zmiany w dokumencie?"), k7::MessageIcon::Question,
        k7::MessageButton::Yes | k7::MessageButton::No | k7::MessageButton::Cancel, k7::MessageButton::Yes)) {
    case k7::MessageButton::Yes:
        // A save that was refused, declined or failed keeps the work, and with it the window. The
        // question is asked inside key and close handlers: a failure the save did not report ends here.
        try {
            return zapisz();
        } catch (const std::exception& blad) {
            k7::events::reportUncaught(blad);
            return false;
        }
    case k7::MessageButton::No:
        return true;
    // Cancel, and any other answer the box may give, counts as going back.
    default:
        return false;
    }
}

QString ObrazKontrolek(const QWidget& okno)
{
    QStringList obraz;
    for (const QWidget* w : okno.findChildren<QWidget*>()) {
        // A combo box's or a spin box's own line edit is read with its owner.
        if (qobject_cast<const QComboBox*>(w->parentWidget()) ||
            qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
            continue;
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (!e->isReadOnly())
                obraz << e->text();
        } else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
            if (!p->isReadOnly())
                obraz << p->toPlainText();
        } else if (const auto* t = qobject_cast<const QTextEdit*>(w)) {
            if (!t->isReadOnly())
                obraz << t->toPlainText();
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            obraz << c->currentText();
        } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
            obraz << s->text();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (b->isCheckable())
                obraz << (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (const auto* tw = qobject_cast<const QTableWidget*>(w)) {
            // A cell without an item adds nothing. A cell with one adds its text and check state,
            // so a ticked "abc" gives "abc2".
            for (int r = 0; r < tw->rowCount(); ++r)
                for (int k = 0; k < tw->columnCount(); ++k)
                    if (const QTableWidgetItem* i = tw->item(r, k))
                        obraz << i->text() + QString::number(int(i->checkState()));
        }
    }
    // The separator keeps cell borders in the text: "ab", "c" and "a", "bc" would otherwise join
    // to the same string.
    return obraz.join(QChar(0x1f));
}

QString ObrazWierszy(const k7::db::DataSet& wiersze)
{
    if (!wiersze.isActive())
        return {};
    QStringList obraz;
    const int n = wiersze.rowCount();
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < wiersze.fieldCount(); ++k)
            obraz << wiersze.valueAt(r, k).toString();
    return obraz.join(QChar(0x1f));
}

// The window is held by reference, so it must outlive this object.
PracaNiezapisana::PracaNiezapisana(const QWidget& okno, std::function<QString()> dodatek)
    : m_okno(okno), m_dodatek(std::move(dodatek))
{
}

QString PracaNiezapisana::obraz() const
{
    QString o = ObrazKontrolek(m_okno);
    if (m_dodatek)
        o += QChar(0x1e) + m_dodatek();
    return o;
}

void PracaNiezapisana::zapamietaj()
{
    m_zapamietany = obraz();
}

bool PracaNiezapisana::zmieniona() const
{
    return obraz() != m_zapamietany;
}

// A save confirmed here does not move the baseline. A window that stays open after it has to call
// zapamietaj itself.
bool PracaNiezapisana::moznaZamknac(const std::function<bool()>& zapisz)
{
    if (!zmieniona())
        return true;
    return PytanieOZapisie(zapisz);
}
