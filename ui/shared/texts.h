#pragma once
// The core's texts for Qt: the view only converts them, it never words or
// formats a figure itself (calc/schedule_texts.h has the schedule's texts).
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace tamsel::ui {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

inline QStringList qsList(const std::vector<std::string>& lines)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        list << qs(line);
    return list;
}

} // namespace tamsel::ui
