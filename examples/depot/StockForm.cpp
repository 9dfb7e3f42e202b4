/*
 * Records the stock window's class, derived from the base form's, with no methods listed.
 */
#include "StockForm.h"

constinit const TClassInfo TDepotStockForm::ClassInfo{
    "TDepotStockForm", &TDepotBaseForm::ClassInfo, &ConstructObject<TDepotStockForm>, {}, {}};
