#include "register/entry/frmData.h"

#include "register/store/store.h"

frmData::frmData(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {}

void frmData::Form_Load() {}
void frmData::kolom_mati() {}
void frmData::kolom_hidup() {}
void frmData::data_kosong() {}
bool frmData::isidata() { return true; }
void frmData::cboJenisPaket_Click() {}
void frmData::txtBerat_KeyPress(int) {}
void frmData::txtBiaya_KeyPress(int) {}
void frmData::txtKantorTujuan_KeyPress(int) {}
void frmData::txtNamaPeng_KeyPress(int) {}
void frmData::txtAlamatPeng_KeyPress(int) {}
void frmData::txtKodePosPeng_KeyPress(int) {}
void frmData::txtKotaPeng_KeyPress(int) {}
void frmData::txtTelpPeng_KeyPress(int) {}
void frmData::txtNamaPen_KeyPress(int) {}
void frmData::txtAlamatPen_KeyPress(int) {}
void frmData::txtKodePosPen_KeyPress(int) {}
void frmData::txtKotaPen_KeyPress(int) {}
void frmData::txtTelpPen_KeyPress(int) {}
void frmData::cmdKeluar_Click() {}

data::Recordset& frmData::rscmdData() { return app().get<store::Connections>().deMasterData.rscmdData(); }
data::Recordset& frmData::rscmdPp8() { return app().get<store::Connections>().dePp8.rscmdPp8(); }
