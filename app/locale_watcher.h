#pragma once
// Takes the user's number and currency settings again when Qt announces a
// locale change; texts already shown keep their old form.
#include "calc/form/form_model.h"

#include <QObject>

namespace tamsel::app {

class LocaleWatcher : public QObject {
public:
    explicit LocaleWatcher(FormModel& model) : model_(model) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormModel& model_;
};

} // namespace tamsel::app
