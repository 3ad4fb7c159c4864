// Lookup, change mode, delete, and saving a new shipment.
#include "register/entry/frmData.h"
#include "register/store/store.h"

void frmData::txtNoPengiriman_KeyPress(int) {}
void frmData::cmdRubah_Click() {}
void frmData::cmdUpdate_Click() {}
void frmData::cmdHapus_Click() {}
void frmData::txtNoLoket_KeyPress(int) {}
void frmData::txtKantorAsal_KeyPress(int) {}
void frmData::cmdSimpan_Click() {}
void frmData::aboutToUnload() { endNewEntry(); }
void frmData::endNewEntry() {}
