#pragma once
// The main window's logic: its controls as designed, the Calculator state,
// and the event handlers, named after the control and event they serve.
#include "calc/form/calculator.h"
#include "calc/form/form_model.h"

#include <string>
#include <vector>

namespace tamsel {

// How a figure the window shows was made: its text is worked out again from
// this under the locale of the moment, so a plan file keeps the value, never
// the text.
enum class FigureKind {
    Designed, // not written since the window was built: the design text
    Fixed,    // fixedText(value)
    Currency, // currencyText(value)
    Count,    // the whole number in the control's own caption
    Blank,    // written empty
};

struct Figure {
    FigureKind kind = FigureKind::Designed;
    Ext value = 0;          // Fixed and Currency
    std::int32_t count = 0; // Count

    bool operator==(const Figure&) const = default;
};

// The help panel's text, one entry a line.
const std::vector<std::string>& helpLines();

// What the handlers tell of a calculation as it happens, for whoever keeps
// the plan beside the form. Being told changes nothing the form shows.
class CalculationObserver {
public:
    // "Re Invest" was ticked: the next period calculated starts a new chain.
    virtual void chainStarted() = 0;
    // Calculate worked out a fund value from these inputs.
    virtual void calculated(Ext rate, std::int32_t years, Ext payment, Ext initial, bool reinvesting) = 0;
    // The salary rose 2.5% a year after the period just calculated.
    virtual void salaryRaised() = 0;
    // The inflation rate moved, and today's money with it.
    virtual void inflationChanged() = 0;

protected:
    ~CalculationObserver() = default;
};

// The controls are built (with their start contents, no event firing) before
// the handlers' references to them are bound.
struct DesignedForm {
    DesignedForm(ModalBoxes& boxes, const LocaleSettings& locale);
    FormModel form_;
};

class TForm1 : private DesignedForm {
public:
    // Builds the controls with their start contents (no event fires) under
    // the given locale settings. FormCreate runs from create().
    TForm1(ModalBoxes& boxes, const LocaleSettings& locale);
    // An independent copy of another window's logic: every control's
    // contents, the focus, the window's fields and the Calculator state,
    // with its own handlers and its own modal boxes, and told to no one.
    // Nothing it does reaches `from` or from's view. No event fires while
    // it is made.
    TForm1(const TForm1& from, ModalBoxes& boxes);
    // A member-wise copy would keep handlers bound to the original.
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The window's creation: runs FormCreate, showing a failure and going on.
    void create();
    // The window's first show: the focus goes to the salary box, text selected.
    void show();

    FormModel& form() { return form_; }
    const FormModel& form() const { return form_; }
    Calculator& state() { return calc_; }
    const Calculator& state() const { return calc_; }

    // Who is told of each calculation (none: no one); not copied.
    void setCalculationObserver(CalculationObserver* observer) { observer_ = observer; }

    // The controls whose text is a figure the program writes, in design order.
    static const std::vector<std::string>& figureNames();
    // How each of them was last written (by name; one of figureNames()).
    const Figure& figure(const std::string& name) const;
    // A figure's text under the given locale settings (may fail like any
    // number text).
    std::string figureText(const std::string& name, const Figure& f, const LocaleSettings& locale) const;
    // The state and the figures as a plan file holds them; nothing fires.
    // The caller writes the controls' texts itself.
    void restoreFigures(const Calculator& state, const std::vector<Figure>& figures);

    // The help panel shows while the window is wider than 500.
    bool helpPanelShown() const;

    // ---- handlers ----
    void FormCreate();
    void le_SalaryChange();
    void le_GvtPAExit();
    void le_SalaryExit();
    void LE_YINVChange();
    void le_PValExit();
    void cbKickClick();
    void se_IRateChange();
    void se_timeChange();
    void BtnCalcClick();
    void cbx_RinvestClick();
    void bb_helpClick();
    void BtAbtClick();

private:
    void wire();
    Ext readBox(const Control& c) const;
    std::string fixed(Ext v) const;
    // The handlers' writes of figures: the text first (a failure writes
    // nothing), then the value remembered, then the write itself.
    void showFigure(Control& c, const Figure& f);
    void showFixed(Control& c, Ext v);
    void showCurrency(Control& c, Ext v);
    void showCount(Control& c, std::int32_t n);
    void showBlank(Control& c);
    void remember(const Control& c, const Figure& f);

    Ext inflationBase() const;

    Calculator calc_;
    CalculationObserver* observer_ = nullptr;
    std::vector<Figure> figures_; // in the order of figureNames()
    std::vector<std::string> figureDesign_;

public:
    // The controls the handlers use, by their design names.
#define TAMSEL_CONTROL(name) Control& name = form_.at(#name);
    TAMSEL_CONTROL(le_Salary)
    TAMSEL_CONTROL(se_rke)
    TAMSEL_CONTROL(se_rkr)
    TAMSEL_CONTROL(CbxGvt)
    TAMSEL_CONTROL(le_GvtPA)
    TAMSEL_CONTROL(CbxAutRaise)
    TAMSEL_CONTROL(LE_YINV)
    TAMSEL_CONTROL(cbKick)
    TAMSEL_CONTROL(le_PVal)
    TAMSEL_CONTROL(se_Rate)
    TAMSEL_CONTROL(se_time)
    TAMSEL_CONTROL(se_IRate)
    TAMSEL_CONTROL(cbx_Rinvest)
    TAMSEL_CONTROL(BtnCalc)
    TAMSEL_CONTROL(BtAbt)
    TAMSEL_CONTROL(bb_help)
    TAMSEL_CONTROL(BBExit)
    TAMSEL_CONTROL(le_empe)
    TAMSEL_CONTROL(le_employer)
    TAMSEL_CONTROL(le_EmpCont)
    TAMSEL_CONTROL(le_ERR)
    TAMSEL_CONTROL(lbl_Anuity)
    TAMSEL_CONTROL(LbRVAL)
    TAMSEL_CONTROL(lbInvTm)
    TAMSEL_CONTROL(LbPrcPwr)
    TAMSEL_CONTROL(Lb1dr)
    TAMSEL_CONTROL(LbFVR)
    TAMSEL_CONTROL(LbRtInc)
    TAMSEL_CONTROL(MemHelp)
#undef TAMSEL_CONTROL
};

} // namespace tamsel
