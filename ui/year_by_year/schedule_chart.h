#pragma once
// The chart on screen: the painted chart (chart_painting.h), a tooltip with
// the year's figures under the mouse (or the year chosen with the arrow keys
// when it has the focus), and the start and end figures for screen readers.
#include "ui/shared/chart_painting.h"

#include <QString>
#include <QWidget>

namespace tamsel::ui {

// The year's figures, one "name: figure" line each, and the trials' band
// when it is shown.
QString chartYearText(const ChartData& data, int year);
// What the chart shows, for screen readers: the start and end figures.
QString chartDescription(const ChartData& data);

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
    ChartGeometry geometry() const;
    void mark(int year, bool showTip);
    void markYear(int year, bool showTip);
    void paint();

    ChartData data_;
    int marked_ = 0;
};

} // namespace tamsel::ui
