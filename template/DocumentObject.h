#pragma once

// A helper for presenters: what the objects of one presentation hold.

#include <memory>
#include <utility>

namespace vellomark::presentation {

// The application's session, which every object keeps alive as the objects of an
// automation server keep their application, and the presentation the object belongs to.
template <typename Session, typename Document> class DocumentObject
{
public:
    DocumentObject(std::shared_ptr<Session> session, std::shared_ptr<Document> document)
        : m_session(std::move(session))
        , m_document(std::move(document))
    {}

protected:
    // A further object of the same presentation.
    template <typename Object, typename... Arguments>
    std::shared_ptr<Object> object(Arguments&&... arguments) const
    {
        return std::make_shared<Object>(m_session, m_document,
                                        std::forward<Arguments>(arguments)...);
    }

    std::shared_ptr<Session> m_session;
    std::shared_ptr<Document> m_document;
};

} // namespace vellomark::presentation
