#pragma once

#include "data/AktualizacjaBazy.h"
#include "data/SchemaBazy.h"
#include "platform/dataset/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

// What every benchmark shares: its command line, its working folder, how it gives up, and the upgraded
// databases of a new installation.
namespace bench {

[[noreturn]] inline void fail(const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
    std::exit(1);
}

struct Args
{
    int n = 0;
    QString dir;                    // absolute, ending with "/"; a temporary folder when none was given
    std::map<QString, int> options; // the benchmark's own whole-number options, by name without "--"
    std::shared_ptr<QTemporaryDir> temp;
};

// Reads "--n N", "--dir DIR" and the whole-number options named in `options` (given with their
// defaults); anything else ends the program with its usage line.
inline Args parseArgs(int defaultN, int minN, std::map<QString, int> options = {})
{
    Args a;
    a.n = defaultN;
    a.options = std::move(options);
    QString usage = QStringLiteral("usage: %1 [--n N] [--dir DIR]").arg(QCoreApplication::applicationName());
    for (const auto& option : a.options)
        usage += QStringLiteral(" [--%1 N]").arg(option.first);
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (i + 1 >= args.size() || !args[i].startsWith(QLatin1String("--")))
            fail(usage);
        const QString name = args[i].mid(2);
        const QString value = args[++i];
        if (name == QLatin1String("dir")) {
            a.dir = value;
            continue;
        }
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!ok || (name != QLatin1String("n") && !a.options.count(name)))
            fail(usage);
        (name == QLatin1String("n") ? a.n : a.options[name]) = number;
    }
    if (a.n < minN)
        fail(QStringLiteral("--n must be at least %1").arg(minN));
    if (a.dir.isEmpty()) {
        a.temp = std::make_shared<QTemporaryDir>();
        a.dir = a.temp->path();
    }
    a.dir = QDir(a.dir).absolutePath() + QLatin1Char('/');
    QDir().mkpath(a.dir);
    return a;
}

// A new installation's databases in `folder` (ending with "/"), upgraded to the current version.
inline void upgradedDatabases(const QString& folder)
{
    if (!UtworzBazy(folder))
        fail(QStringLiteral("cannot create the databases in ") + folder);
    k7::db::Connection db(folder + QLatin1String(PlikBazyGlownej));
    k7::db::Connection db2(folder + QLatin1String(PlikBazyRoboczej));
    db.open();
    db2.open();
    if (AktualizujBaze(db, db2, folder + QStringLiteral("Kalvento7.ini")) != AktualnaWersjaBazy)
        fail(QStringLiteral("the upgrade chain did not reach the current version"));
}

} // namespace bench
