#pragma once
// The small chart under the returns-that-vary part: the share of the trials
// still paying the income, retirement year by retirement year (as the
// trials into retirement count them), with the year's count under the
// mouse. Screen readers get the first and the last year in words.
#include "calc/numbers/locale_settings.h"
#include "calc/plan/varying.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace tamsel::ui {

class LastsChart : public QWidget {
    Q_OBJECT
public:
    explicit LastsChart(QWidget* parent = nullptr);

    // The retirement years of the trials (none: an empty chart).
    void setYears(std::vector<LastsYear> years, std::uint32_t trials, const LocaleSettings& locale);
    const std::vector<LastsYear>& years() const { return years_; }
    std::uint32_t trials() const { return trials_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the plot goes, inside the labels.
    QRectF plot() const;
    double xOf(std::size_t index) const;
    // The year's index under x; -1 outside the plot.
    int indexAt(double x) const;
    void paint();

    std::vector<LastsYear> years_;
    std::uint32_t trials_ = 0;
    LocaleSettings locale_;
};

} // namespace tamsel::ui
