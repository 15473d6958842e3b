/*
 * Places a control in the middle of a panel and asks the user for a folder.
 */
#include "import/Umyutils.h"

#include "platform/widgets/MessageService.h"

#include <QDir>
#include <QWidget>

void WysrodkujKontrolke(QWidget* panel, QWidget* kontrolka, int tryb)
{
    if (!panel || !kontrolka)
        return;
    int x = kontrolka->x();
    int y = kontrolka->y();
    // In the panel's own coordinates, so the control must be its direct child; widths 300 and 101
    // give 150 - 50 = 100.
    if (tryb != 1)
        x = panel->width() / 2 - kontrolka->width() / 2;
    if (tryb != 0)
        y = panel->height() / 2 - kontrolka->height() / 2;
    kontrolka->move(x, y);
}

QString WybierzKatalog(QWidget*)
{
    const QString katalog = k7::MessageService::instance().existingDirectory(
        QStringLiteral("Wybierz katalog..."), QDir::homePath());
    if (katalog.isEmpty())
        return {};
    // As the shell gave it: no trailing separator except for the root.
    return QDir::cleanPath(katalog);
}
