#pragma once

// The object model over LibreOffice Impress: each object of the model stands for a UNO
// object of a running office reached through one connection.

#include "ObjectModel.h"

#include <memory>

namespace vellomark::libreoffice {

class OfficeConnection;

// The application object for a connected office. The connection is closed when the
// last object of the model that came from this application is released; the office
// keeps running with the presentations that were shown.
std::shared_ptr<presentation::Application>
makeImpressApplication(std::unique_ptr<OfficeConnection> connection);

} // namespace vellomark::libreoffice
