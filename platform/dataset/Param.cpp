#include "platform/dataset/Param.h"

#include "platform/system/Exception.h"

namespace k7::db {

void Params::setNames(const QStringList& placeholderNames)
{
    std::vector<std::unique_ptr<Param>> next;
    for (const QString& n : placeholderNames) {
        bool seen = false;
        for (const auto& p : next)
            if (p->name() == n)
                seen = true;
        if (seen)
            continue;
        std::unique_ptr<Param> kept;
        for (auto& p : m_params)
            if (p && p->name() == n)
                kept = std::move(p);
        next.push_back(kept ? std::move(kept) : std::make_unique<Param>(n));
    }
    m_params = std::move(next);
    m_placeholders = placeholderNames;
}

Param* Params::find(const QString& name) const
{
    const QString up = name.trimmed().toUpper();
    for (const auto& p : m_params)
        if (p->name() == up)
            return p.get();
    return nullptr;
}

Param* Params::paramByName(const QString& name) const
{
    Param* p = find(name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return p;
}

QVariantList Params::bindValues() const
{
    QVariantList out;
    out.reserve(m_placeholders.size());
    for (const QString& n : m_placeholders)
        out << find(n)->value();
    return out;
}

void Params::clearValues()
{
    for (auto& p : m_params)
        p->clear();
}

} // namespace k7::db
