#pragma once

#include "core/base/language.h"
#include "core/store/record.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <qnamespace.h>

namespace t4e {

// One column of a list: its heading in both languages and what it shows of
// a record, usually a field through a display picture.
struct BrowseColumn
{
    BilingualText title;
    std::function<QString(const Record &)> text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = 0; // characters; 0: as wide as the heading and the texts need
    // An image shown in the cell (a tag mark), as a QIcon or QPixmap; none: text only.
    std::function<QVariant(const Record &)> decoration{};

    // A field of the record through `picture` ("@s35", "@n12.2"): text left
    // aligned, numbers and amounts right aligned. The picture is parsed once.
    static BrowseColumn field(BilingualText title, int field, QStringView picture, int width = 0);
};

} // namespace t4e
