#pragma once

// The object model over LibreOffice Impress: each object of the model stands for a UNO
// object of a running office reached through one connection.

#include "template/ObjectModel.h"

#include <memory>

namespace vellomark::libreoffice {

class OfficeConnection;

// What the objects of one application share, above all the connection. It is closed
// when the last object of the model that came from the application is released; the
// office keeps running with the presentations that were shown.
class ImpressSession;

// The application object for a connected office; *session (when given) is set to its
// session.
std::shared_ptr<presentation::Application>
makeImpressApplication(std::unique_ptr<OfficeConnection> connection,
                       std::weak_ptr<ImpressSession>* session = nullptr);

// A further application object on a session that still lives and is connected, or null.
// While objects of an application live, a further one must share their connection: a
// process keeps one bridge to an office at a time (a second one would be handed the
// first one's objects and close itself).
std::shared_ptr<presentation::Application>
applicationOn(const std::weak_ptr<ImpressSession>& session);

} // namespace vellomark::libreoffice
