#pragma once
// The schedule as a chart: the fund value, what was paid in to date and the
// value in today's money over the years (and a pinned scenario's fund value,
// dashed), with money axes in the user's currency format. The painting is a
// free function so that anything with a QPainter (the window, a printed
// report) draws the same chart.
#include "calc/locale_settings.h"
#include "calc/schedule.h"

#include <QPalette>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QFontMetricsF;
class QPainter;

namespace tamsel::ui {

struct ChartData {
    Schedule current;
    std::optional<Schedule> pinned;
    LocaleSettings locale;
    // The figures as drawing positions (NaN where a figure failed), by year - 1.
    std::vector<double> value, paid, today, pinnedValue;
    // The first year of each period after the first: where the chain links.
    std::vector<std::int32_t> periodStarts;

    // The years along the axis: the longer of the two schedules.
    int years() const { return static_cast<int>(std::max(value.size(), pinnedValue.size())); }
};

// The series' colours, chosen to keep their contrast on the palette's base
// colour, light or dark.
struct ChartColours {
    QColor value, paid, today, pinned;
};
ChartColours chartColours(const QPalette& palette);

ChartData makeChartData(Schedule current, std::optional<Schedule> pinned, const LocaleSettings& locale);

// Where things go in a rect, for the painter and for finding the year under
// the mouse.
struct ChartGeometry {
    QRectF plot;             // the area inside the axes
    double low = 0, high = 1; // the money range of the vertical axis
    double step = 1;         // between money ticks
    int years = 0;
    int yearStep = 1;        // between year ticks
    double legendBottom = 0;

    double xOfYear(double year) const;
    double yOfMoney(double amount) const;
    // The money values with a tick and a label, from low to high.
    std::vector<double> moneyTicks() const;
    // The year whose point is nearest to x, or 0 outside the plot.
    int yearAt(double x) const;
};

ChartGeometry chartGeometry(const QFontMetricsF& metrics, const QRectF& rect, const ChartData& data);

// Paints the whole chart into rect with the painter's font, in the palette's
// colours (light or dark). Sizes follow the font, so it reads the same on a
// screen at any scale and on paper.
void paintScheduleChart(QPainter& painter, const QRectF& rect, const ChartData& data, const QPalette& palette);

// The same colours as on paper: dark on white, whatever the screen's.
QPalette paperPalette(QPalette palette = {});
// A painter of the chart of `data` for any QPainter and rect (a page of a
// report, say), in the palette's colours.
std::function<void(QPainter&, const QRectF&)> chartPainter(ChartData data, const QPalette& palette);

// The year's figures, one "name: figure" line each.
QString chartYearText(const ChartData& data, int year);
// What the chart shows, for screen readers: the start and end figures.
QString chartDescription(const ChartData& data);

// The chart on screen: a tooltip with the year's figures under the mouse (or
// the year chosen with the arrow keys when it has the focus).
class ScheduleChart : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleChart(QWidget* parent = nullptr);

    void setData(ChartData data);
    const ChartData& data() const { return data_; }
    // The year marked by the mouse or the keys, 0 for none.
    int markedYear() const { return marked_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void mark(int year, bool showTip);
    void markYear(int year, bool showTip);
    void paint();

    ChartData data_;
    int marked_ = 0;
};

} // namespace tamsel::ui
