// The two report layouts, each created on its first showing and kept for the
// run, shown modeless in a preview window over the rows given.
#pragma once

#include "platform/forms/form.h"
#include "platform/report/datareport.h"
#include "platform/report/rows.h"

namespace reports {

// "DAFTAR ANTARAN KIRIMAN PAKET", shown by the P4 dialog.
void ShowDrAntarPos(forms::AppContext& app, const banded::RowSource& rows);
// "LAPORAN PENERIMAAN DAN PENYERAHAN PAKET POS", shown by the PP-8 dialog.
void ShowDrpp8(forms::AppContext& app, const banded::RowSource& rows);

// The layouts themselves, in twips.
banded::Layout drAntarPosLayout();
banded::Layout drpp8Layout();

// The report objects of the run (services of the application context).
class drAntarPos : public banded::DataReport {
public:
    drAntarPos() : DataReport(drAntarPosLayout()) {}
};

class drpp8 : public banded::DataReport {
public:
    drpp8() : DataReport(drpp8Layout()) {}
};

// Registers how the report connection and the two report objects of the run
// are made.
void ProvideReports(forms::AppContext& app);

}  // namespace reports
