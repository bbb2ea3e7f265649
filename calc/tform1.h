#pragma once
// The main window's logic: its controls as designed, the Calculator state,
// and the event handlers, named after the control and event they serve.
#include "calculator.h"
#include "form_model.h"

#include <string>
#include <vector>

namespace tamsel {

// The help panel's text, one entry a line.
const std::vector<std::string>& helpLines();

class TForm1 {
public:
    // Builds the controls with their start contents (no event fires) under
    // the given locale settings. FormCreate runs from create().
    TForm1(ModalBoxes& boxes, const LocaleSettings& locale);

    // The window's creation: runs FormCreate, showing a failure and going on.
    void create();
    // The window's first show: the focus goes to the salary box, text selected.
    void show();

    FormModel& form() { return form_; }
    Calculator& state() { return calc_; }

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
    void design(const LocaleSettings& locale);
    Ext readBox(const Control& c) const;
    std::string fixed(Ext v) const;
    std::string currency(Ext v) const;

    FormModel form_;
    Calculator calc_;

public:
    // The controls the handlers use, by their design names.
    Control &le_Salary, &se_rke, &se_rkr, &CbxGvt, &le_GvtPA, &CbxAutRaise, &LE_YINV, &cbKick,
        &le_PVal, &se_Rate, &se_time, &se_IRate, &cbx_Rinvest, &BtnCalc, &BtAbt, &bb_help, &BBExit,
        &le_empe, &le_employer, &le_EmpCont, &le_ERR, &lbl_Anuity, &LbRVAL, &lbInvTm, &LbPrcPwr,
        &Lb1dr, &LbFVR, &LbRtInc, &MemHelp;
};

} // namespace tamsel
