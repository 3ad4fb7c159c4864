// Fixed texts and the logo, shared by the windows and the reports.
#pragma once

#include <QImage>
#include <QString>

namespace resources {

// The office line printed on both reports.
inline const char* const kOfficeLine = "KANTOR POS WETANKARSA 45571";
// The origin office of every new shipment.
inline const char* const kOriginOffice = "Wetankarsa";

// The organisation's logo, 547 x 372 pixels.
QImage Logo();

}  // namespace resources
