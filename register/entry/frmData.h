#pragma once

#include "platform/forms/form.h"

class frmData : public forms::Form {
    Q_OBJECT
public:
    frmData(forms::AppContext& app, QWidget* owner);
};
