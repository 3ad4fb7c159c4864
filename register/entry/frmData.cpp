#include "register/entry/frmData.h"

frmData::frmData(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {}
