// The two report layouts, each created on its first showing and kept for the
// run, shown modeless in a preview window over the rows given.
#pragma once

#include "platform/forms/form.h"
#include "platform/report/rows.h"

namespace reports {

// "DAFTAR ANTARAN KIRIMAN PAKET", shown by the P4 dialog.
void ShowDrAntarPos(forms::AppContext& app, const report::RowSource& rows);
// "LAPORAN PENERIMAAN DAN PENYERAHAN PAKET POS", shown by the PP-8 dialog.
void ShowDrpp8(forms::AppContext& app, const report::RowSource& rows);

}  // namespace reports
