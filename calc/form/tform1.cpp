/*
 * Runs the calculator's window, from building its controls to carrying out each user action. A
 * handler reads box texts in the user's locale into calc_, computes there, and writes the results
 * back through showFigure, which also keeps the unformatted value in figures_. Contribution and
 * inflation inputs take effect at once, while the projection waits for Calculate. With
 * re-investment on, each projection feeds its fund value back as the next starting value. After
 * construction, create fills in the start values and show places the focus.
 */
#include "calc/form/tform1.h"

#include "calc/numbers/failure.h"
#include "calc/form/finance.h"
#include "calc/numbers/numtext.h"

#include <cmath>
#include <stdexcept>

namespace tamsel {

namespace {

// Newlines go between lines only, so the text has no trailing break and an empty list gives an
// empty text.
std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += '\n';
        text += lines[i];
    }
    return text;
}

} // namespace

// Both TForm1 constructors build through here, which gives a copy the same controls in the same
// order, as copyContentsFrom requires. No handlers are attached at this stage.
DesignedForm::DesignedForm(ModalBoxes& boxes, const LocaleSettings& locale) : form_(boxes)
{
    using K = ControlKind;
    FormModel& f = form_;
    f.setLocale(locale);
    // The designed outer width, with the help panel shown; creation narrows it.
    f.setWidth(850);

    // Controls in design order: a mnemonic goes to the first that owns it.
    f.add("Bevel2", K::Bevel);
    f.add("Bevel1", K::Bevel);
    // Written with the user's decimal separator so that it reads under any locale.
    f.add("le_Salary", K::Edit).design("40000" + toUtf8(locale.decimalSeparator) + "00").designLabel("Salary PA");
    f.add("LbEpRt", K::Label).design("Employee Dedn % Rate");
    f.add("se_rke", K::Spin).design("3").designLimits(1, 10).designLabel("Employee Dedn % Rate");
    f.add("LbEmRt", K::Label).design("Employer Contr % Rate");
    f.add("se_rkr", K::Spin).design("3").designLimits(0, 15).designLabel("Employer Contr % Rate");
    f.add("CbxAutRaise", K::Check).design("Increase Salary on re-invest");
    f.add("CbxGvt", K::Check).design("Govt Contribution PA").designChecked(true);
    f.add("LbEpCnt", K::Label).design("Your Contribution");
    f.add("LbEmCnt", K::Label).design("Employer Contribution");
    // This sample amount lasts only until FormCreate writes the computed one.
    f.add("le_GvtPA", K::Edit).design("$500.00").designNoTabStop();
    f.add("le_empe", K::Edit).design("$1,000.00").designReadOnly().designNoTabStop().designColor(colors::ButtonFace);
    f.add("le_employer", K::Edit).design("$1,000.00").designReadOnly().designNoTabStop().designColor(colors::ButtonFace);
    f.add("LbFndRt", K::Label).design("Fund % Rate");
    f.add("LbYrs", K::Label).design("Term in Years");
    // The box is wired to its exit event alone, so Calculate pressed by its letter must run that
    // event first, or it would use the total from before the edit. The same holds for le_PVal.
    f.add("LE_YINV", K::Edit).designLabel("Total Invested PA").designReadOnLeaving();
    // BtnCalcClick reads this box as text, so a fraction counts; the other spin boxes are read as
    // whole numbers.
    f.add("se_Rate", K::Spin).design("4").designLimits(1, 25).designLabel("Fund % Rate").designTakesFraction();
    f.add("se_time", K::Spin).design("40").designLimits(1, 100).designLabel("Term in Years");
    f.add("cbKick", K::Check).design("Include Kickstart");
    f.add("le_PVal", K::Edit).design("0").designLabel("Inital Value").designReadOnLeaving();
    f.add("le_EmpCont", K::Edit).designReadOnly().designNoTabStop().designColor(colors::ButtonFace).designLabel("Total Employee Contrib ");
    f.add("le_ERR", K::Edit).designReadOnly().designNoTabStop().designColor(colors::MoneyGreen).designLabel("Employee Return %");
    f.add("lbInvTm", K::Label);
    f.add("Lbl_totalFund", K::Label).design("Fund Value");
    f.add("lbl_Anuity", K::Label);
    f.add("BtnCalc", K::Button).design("&Calculate");
    f.add("cbx_Rinvest", K::Check).design("Re Invest");
    f.add("LbRVAL", K::Label).design(" ");
    f.add("Lbl_INC", K::Label).design("Retiring Income (Interest at fund rate)");
    f.add("GroupBox1", K::Group).design("Inflation effects");
    f.add("LbInfRt", K::Label).design("Rate %");
    f.add("se_IRate", K::Spin).design("3").designLimits(0, 20).designLabel("Rate %");
    f.add("LbPrcPwr", K::Label).design("Purchasing power ");
    f.add("Lb1d", K::Label).design("$1.00");
    f.add("Lb1dr", K::Label).design("$0.0");
    f.add("LbFVal", K::Label).design("Fund Value");
    f.add("LbFVR", K::Label).design("$0.0");
    f.add("LbRtVal", K::Label).design("Retiring Income");
    f.add("LbRtInc", K::Label).design("$0.0");
    // Shares its letter with BtnCalc, which was added earlier and therefore gets Alt+C.
    f.add("BBExit", K::Button).design("&Close").designButtonKind(ButtonKind::Close);
    f.add("bb_help", K::Button).design("&Help").designButtonKind(ButtonKind::Help);
    f.add("BtAbt", K::Button).design("&About...").designNoTabStop();
    f.add("MemHelp", K::Memo).design(joinLines(helpLines())).designReadOnly();

    std::vector<Control*> order;
    for (const char* name : {"le_PVal", "le_EmpCont", "LE_YINV", "se_Rate", "se_time", "le_ERR", "BtnCalc",
                             "BtAbt", "se_IRate" /* inside GroupBox1 */, "BBExit", "le_GvtPA", "se_rkr",
                             "se_rke", "le_Salary", "le_employer", "le_empe", "cbx_Rinvest", "bb_help",
                             "MemHelp", "cbKick", "CbxGvt", "CbxAutRaise"})
        order.push_back(&f.at(name));
    f.setTabOrder(std::move(order));
}

TForm1::TForm1(ModalBoxes& boxes, const LocaleSettings& locale) : DesignedForm(boxes, locale)
{
    // Keeps the designed texts in figureNames order, before any handler can overwrite them;
    // figureText returns them for figures of kind Designed. figures_ is sized to match, so one
    // index serves both lists.
    for (const std::string& name : figureNames())
        figureDesign_.push_back(form_.at(name).text());
    figures_.resize(figureNames().size());
    // The wiring is connected only after the start contents are in place, so
    // building the window fires no event.
    wire();
}

// Copies the calculation state and figures along with the window's contents, so the copy can
// calculate on its own. The observer is not among the copied members.
TForm1::TForm1(const TForm1& from, ModalBoxes& boxes)
    : DesignedForm(boxes, from.form_.locale()), calc_(from.calc_), figures_(from.figures_),
      figureDesign_(from.figureDesign_)
{
    // The copy is built as designed and wired to itself; only then are the
    // contents taken over, which fires no event.
    wire();
    form_.copyContentsFrom(from.form_);
}

// Every handler captures this, so each form must wire itself; handlers taken from another form
// would act on that form. se_Rate and CbxAutRaise have no handler because BtnCalcClick reads them
// when needed.
void TForm1::wire()
{
    le_Salary.onChange = [this] { le_SalaryChange(); };
    le_Salary.onExit = [this] { le_SalaryExit(); };
    se_rke.onChange = [this] { le_SalaryChange(); };
    se_rkr.onChange = [this] { le_SalaryChange(); };
    CbxGvt.onClick = [this] { le_SalaryChange(); };
    le_GvtPA.onExit = [this] { le_GvtPAExit(); };
    // Runs on exit, not on change, because le_SalaryChange writes this box itself and a half-typed
    // total should not be read.
    LE_YINV.onExit = [this] { LE_YINVChange(); };
    cbKick.onClick = [this] { cbKickClick(); };
    le_PVal.onExit = [this] { le_PValExit(); };
    se_time.onChange = [this] { se_timeChange(); };
    se_IRate.onChange = [this] { se_IRateChange(); };
    cbx_Rinvest.onClick = [this] { cbx_RinvestClick(); };
    BtnCalc.onClick = [this] { BtnCalcClick(); };
    BtAbt.onClick = [this] { BtAbtClick(); };
    bb_help.onClick = [this] { bb_helpClick(); };
    BBExit.onClick = [this] { form_.requestClose(); };
    MemHelp.inSight = [this] { return helpPanelShown(); };
}

void TForm1::create()
{
    // Going through run shows a Failure in the error display instead of letting it reach the
    // caller.
    form_.run([this] { FormCreate(); });
}

void TForm1::show()
{
    // The salary box gets the focus first, although the tab order begins with le_PVal.
    form_.initialFocus(le_Salary);
}

// The qualifier is needed: inside the class the plain name would find this member, not the free
// function.
Ext TForm1::inflationBase() const { return tamsel::inflationBase(form_.value(se_IRate)); }

// Reading and formatting share the form's locale because handlers read back texts that fixed has
// written.
Ext TForm1::readBox(const Control& c) const { return readNumber(c.text(), form_.locale()); }
std::string TForm1::fixed(Ext v) const { return fixedText(v, form_.locale()); }

// ---- figures ----

const std::vector<std::string>& TForm1::figureNames()
{
    // The position in this list is the index into figures_ and figureDesign_. A new name needs a
    // control of the same name, or the constructor's lookup fails.
    static const std::vector<std::string> names{"le_empe", "le_employer", "le_EmpCont", "le_ERR",
                                                "lbInvTm", "lbl_Anuity",  "LbRVAL",     "LbPrcPwr",
                                                "Lb1dr",   "LbFVR",       "LbRtInc"};
    return names;
}

namespace {

std::size_t figureIndex(const std::string& name)
{
    const auto& names = TForm1::figureNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    // An unknown name is a programming error, so it throws rather than yielding an index outside
    // the lists.
    throw std::logic_error("no figure named " + name);
}

} // namespace

const Figure& TForm1::figure(const std::string& name) const { return figures_[figureIndex(name)]; }

// Formats from the stored value and a given locale, so a figure can be shown in another format
// without parsing its displayed text.
std::string TForm1::figureText(const std::string& name, const Figure& f, const LocaleSettings& locale) const
{
    switch (f.kind) {
    case FigureKind::Designed:
        return figureDesign_[figureIndex(name)];
    case FigureKind::Fixed:
        return fixedText(f.value, locale);
    case FigureKind::Currency:
        return currencyText(f.value, locale);
    case FigureKind::Count:
        // Two controls show counts, and the name picks the wording: 20 gives "Period 20 Yrs" in
        // lbInvTm and "Purchasing power in 20 years" in LbPrcPwr.
        if (name == "lbInvTm")
            return "Period " + std::to_string(f.count) + " Yrs";
        return "Purchasing power in " + std::to_string(f.count) + " years";
    case FigureKind::Blank:
        break;
    }
    return {};
}

void TForm1::remember(const Control& c, const Figure& f) { figures_[figureIndex(c.name())] = f; }

// The text is made first, so a formatting failure changes nothing. The figure is stored before the
// write, so anything reacting to the new text already finds the new value.
void TForm1::showFigure(Control& c, const Figure& f)
{
    const std::string text = figureText(c.name(), f, form_.locale());
    remember(c, f);
    form_.setText(c, text);
}

void TForm1::showFixed(Control& c, Ext v) { showFigure(c, {FigureKind::Fixed, v, 0}); }
void TForm1::showCurrency(Control& c, Ext v) { showFigure(c, {FigureKind::Currency, v, 0}); }
void TForm1::showCount(Control& c, std::int32_t n) { showFigure(c, {FigureKind::Count, 0, n}); }
void TForm1::showBlank(Control& c) { showFigure(c, {FigureKind::Blank, 0, 0}); }

// Replaces state only and writes no control, so the caller must restore the texts separately. The
// figures must be complete and in figureNames order, since figure does not check the size.
void TForm1::restoreFigures(const Calculator& state, const std::vector<Figure>& figures)
{
    calc_ = state;
    figures_ = figures;
}

// ---- contributions and inflation ----

void TForm1::FormCreate()
{
    // Below the 500 that helpPanelShown tests, so the window starts with the help panel hidden.
    form_.setWidth(485);
    calc_.KickstartAmt = 1000;
    calc_.InitialValue = 0;
    calc_.PeriodYears = 0;
    calc_.GovtContrib = 521.43L;
    form_.setText(le_PVal, fixed(calc_.InitialValue));
    form_.setText(le_GvtPA, fixed(calc_.GovtContrib));
    // Derives the contributions from the designed inputs and replaces the government amount just
    // written.
    le_SalaryChange();
    se_timeChange();
}

// Serves salary edits, both contribution rates and the government check box. The order matters:
// le_GvtPAExit needs the new EmployeeContrib, and the total needs the new GovtContrib.
void TForm1::le_SalaryChange()
{
    calc_.Salary = readBox(le_Salary);
    calc_.EmployeeContrib = mul(mul(Ext(form_.value(se_rke)), calc_.Salary), 0.01L);
    showCurrency(le_empe, calc_.EmployeeContrib);
    const Ext employer = mul(mul(Ext(form_.value(se_rkr)), calc_.Salary), 0.01L);
    showCurrency(le_employer, employer);
    le_GvtPAExit();
    const std::int32_t rates = iadd(form_.value(se_rke), form_.value(se_rkr));
    // With salary 40000 and rates 3 and 3 this is 2400 plus the capped 521.43, so 2921.43. The
    // write below replaces any total the user typed.
    calc_.TotalInvest = add(mul(mul(Ext(rates), calc_.Salary), 0.01L), calc_.GovtContrib);
    form_.setText(LE_YINV, fixed(calc_.TotalInvest));
}

void TForm1::le_GvtPAExit()
{
    if (CbxGvt.checked()) {
        // Half the employee's contribution, capped: 900 gives 450, while 1200 would give 600 and
        // yields 521.43.
        const Ext half = mul(calc_.EmployeeContrib, 0.5L);
        calc_.GovtContrib = half <= 521.43L ? half : 521.43L;
    } else {
        calc_.GovtContrib = 0;
    }
    form_.setText(le_GvtPA, fixed(calc_.GovtContrib));
}

void TForm1::le_SalaryExit()
{
    // Rewrites the box from the last salary stored, in standard format. A differing text fires
    // le_SalaryChange, which never writes this box, so the two cannot loop.
    form_.setText(le_Salary, fixed(calc_.Salary));
    le_GvtPAExit();
}

void TForm1::LE_YINVChange()
{
    // A typed total stands until le_SalaryChange next computes one. If reading fails, the old
    // total is kept.
    calc_.TotalInvest = readBox(LE_YINV);
    form_.setText(LE_YINV, fixed(calc_.TotalInvest));
}

void TForm1::le_PValExit()
{
    calc_.InitialValue = readBox(le_PVal);
    form_.setText(le_PVal, fixed(calc_.InitialValue));
}

void TForm1::cbKickClick()
{
    // Ticking sets the starting value to 1000 and unticking to 0, replacing whatever was typed.
    calc_.InitialValue = cbKick.checked() ? calc_.KickstartAmt : 0;
    form_.setText(le_PVal, fixed(calc_.InitialValue));
}

void TForm1::se_IRateChange()
{
    if (observer_)
        observer_->inflationChanged(); // today's money follows the rate
    // Restates the last projection in today's money, using the years and fund value already in
    // calc_, not the term now in se_time.
    showCount(LbPrcPwr, calc_.PeriodYears);
    // With a base of 1.03 and 10 years the factor is about 1.3439, so one dollar is shown as worth
    // about 0.74.
    calc_.InflationFactor = ipow(inflationBase(), calc_.PeriodYears);
    showCurrency(Lb1dr, div(1, calc_.InflationFactor));
    showCurrency(LbFVR, div(calc_.FundValue, calc_.InflationFactor));
    showCurrency(LbRtInc, div(mul(calc_.FundValue, calc_.FundRate), calc_.InflationFactor));
}

void TForm1::se_timeChange()
{
    // The new term enters the figures at the next calculation; this only
    // refreshes the inflation group for the current year count.
    if (form_.value(se_time) > 0)
        se_IRateChange();
}

// ---- projection ----

void TForm1::BtnCalcClick()
{
    // The rate is read from the text, so a typed fraction such as 4.5 counts.
    calc_.FundRate = mul(readBox(se_Rate), 0.01L);
    // While re-investing, terms add up: two runs of 10 years give 20. Otherwise the count starts
    // afresh with each calculation.
    if (cbx_Rinvest.checked())
        calc_.PeriodYears = iadd(calc_.PeriodYears, form_.value(se_time));
    else
        calc_.PeriodYears = form_.value(se_time);
    // The projection covers this term only; earlier terms are already contained in InitialValue.
    const std::int32_t years = form_.value(se_time);
    calc_.FundValue = neg(FutureValue(calc_.FundRate, years, calc_.TotalInvest, calc_.InitialValue));
    // Told before the re-investment step below overwrites the starting value and salary, so it
    // receives the inputs actually used.
    if (observer_)
        observer_->calculated(calc_.FundRate, years, calc_.TotalInvest, calc_.InitialValue, cbx_Rinvest.checked());
    showCurrency(lbl_Anuity, calc_.FundValue);
    showCurrency(LbRVAL, mul(calc_.FundValue, calc_.FundRate));
    showCurrency(le_EmpCont, mul(Ext(calc_.PeriodYears), calc_.EmployeeContrib));
    // The fund value goes in negated, opposite in sign to the contributions. If this call fails,
    // the figures above stay written, but the inflation group and re-investment step are not
    // reached.
    const Ext ret = InterestRate(calc_.PeriodYears, calc_.EmployeeContrib, 1, neg(calc_.FundValue));
    showFixed(le_ERR, mul(ret, 100));
    // Must follow the updates of PeriodYears, FundValue and FundRate, all of which it uses.
    se_IRateChange();
    if (!cbx_Rinvest.checked())
        return;

    // Re-investment: the fund value, as shown to the cent, starts the next period.
    form_.setText(le_PVal, fixed(calc_.FundValue));
    // Writing le_PVal fires no handler, so the value is read back explicitly for the next
    // calculation.
    le_PValExit();
    showCount(lbInvTm, calc_.PeriodYears);
    if (!CbxAutRaise.checked())
        return;

    const Ext growth = ipow(1.025L, form_.value(se_time));
    // The raise covers the whole term just projected, and the fraction is dropped: 40000 over 10
    // years becomes 51203.
    calc_.Salary = std::trunc(mul(calc_.Salary, growth));
    if (observer_)
        observer_->salaryRaised();
    form_.setText(le_Salary, fixed(calc_.Salary));
    // The write above fires this only when the text differs; calling it here also covers a salary
    // so small that truncation leaves it unchanged.
    le_SalaryChange();
    le_SalaryExit();
}

void TForm1::cbx_RinvestClick()
{
    if (cbx_Rinvest.checked()) {
        if (observer_)
            observer_->chainStarted();
        // Starts a new chain. It must precede setValue below, whose change event refreshes the
        // inflation figures from this count.
        calc_.PeriodYears = 0;
        form_.setColor(le_PVal, colors::SkyBlue);
        // Taken before the term is reduced, so the message names the user's own figure. A term of
        // exactly 20 is left alone.
        const std::int32_t n = form_.value(se_time);
        if (form_.value(se_time) > 20) {
            form_.setValue(se_time, 5);
            const std::string text = "Term reduced to 5 yearly as " + std::to_string(n) + " is too large!" +
                                     " Smaller steps improve accuracy. Wages increase 3 yearly on average. "
                                     "Change as needed.";
            const int x = iadd(form_.left(), 100);
            const int y = iadd(form_.top(), 270);
            form_.boxes().showInformation(text, x, y);
        }
        return;
    }
    // Unticking ends the chain: colour and starting value go back, the latter to the kickstart
    // amount or 0, and the period label is cleared.
    form_.setColor(le_PVal, colors::Window);
    calc_.InitialValue = cbKick.checked() ? calc_.KickstartAmt : 0;
    form_.setText(le_PVal, fixed(calc_.InitialValue));
    // Set before se_timeChange, which shows this count and discounts over it.
    calc_.PeriodYears = form_.value(se_time);
    showBlank(lbInvTm);
    le_PValExit();
    se_timeChange();
}

// ---- window ----

bool TForm1::helpPanelShown() const { return form_.width() > 500; }

// The window's width is the only record of whether the panel is open, so 485 and 850 must stay on
// either side of the 500 in helpPanelShown. Both captions keep the letter H, so Alt+H works either
// way.
void TForm1::bb_helpClick()
{
    if (helpPanelShown()) {
        form_.setCaption(bb_help, "&Help");
        form_.setMemoAlign(MemoAlign::None);
        form_.setWidth(485);
        return;
    }
    form_.setCaption(bb_help, "&Hide");
    form_.setWidth(850);
    // Tested with the new width. On a 1920 screen a window at 1200 would end at 2050, so it moves
    // to 1065, leaving 5 free at the right.
    if (iadd(form_.left(), form_.width()) > form_.screenWidth())
        form_.setLeft(isub(isub(form_.screenWidth(), form_.width()), 5));
    form_.setMemoAlign(MemoAlign::Right);
}

void TForm1::BtAbtClick()
{
    form_.boxes().showAbout();
}

} // namespace tamsel
