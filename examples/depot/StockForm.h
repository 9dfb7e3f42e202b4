// The stock window: a second window derived from the base form, opened from the File menu.
#pragma once

#include "BaseForm.h"

class TDepotStockForm : public TDepotBaseForm {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    using TDepotBaseForm::TDepotBaseForm;
};
