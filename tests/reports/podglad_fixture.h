#pragma once

// The main window on a real database, with every report preview caught: how many were shown and the
// document of the last one.

#include "shell/test_mainform_support.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Connection.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/system/Formats.h"

class OknoZPodgladem : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        oknotest::PokazaneOkno::SetUp();
        if (HasFatalFailure())
            return;
        k7::report::Report::setPreviewHook([this](k7::report::PreviewWindow& w) {
            ++podgladow;
            ostatni = w.report().document();
            podglad(w);
        });
    }
    void TearDown() override
    {
        k7::report::Report::setPreviewHook(nullptr);
        k7::resetFormats();
    }
    // What a fixture notes of a preview besides its document.
    virtual void podglad(k7::report::PreviewWindow&) {}

    k7::db::Connection& db() const { return *okno->Engine->DB; }
    void sql(const QString& s, const QVariantMap& p = {}) const { db().execSql(s, p); }

    // The texts the element printed on page strona (every page when 0), in order.
    QStringList teksty(const QString& element, int strona = 0) const
    {
        QStringList t;
        for (int s = 1; s <= ostatni.pageCount(); ++s)
            if (!strona || s == strona)
                for (const k7::report::PageItem* i : ostatni.page(s).itemsOf(element))
                    t << i->text;
        return t;
    }

    int podgladow = 0;
    k7::report::Document ostatni;
};
