// The signature check of a fetched version list (ListTrust), before anything of it is kept.
#include "core/Util.h"
#include "engine/web/WebRequest.h"
#include "update/FlistLoader.h"
#include "update/ListTrust.h"
#include "update/UpdateFiles.h"

namespace hall {

engine::Task FlistLoader::VerifyList(std::string url, std::string text, std::string& refusal) {
    using update::ListTrust;
    if (!ListTrust::Required()) co_return;
    std::string sigUrl = url + ListTrust::kSignatureSuffix;
    std::shared_ptr<engine::WebRequest> request;
    co_await Fetch(sigUrl, false, request);
    if (m_cleared) co_return;
    // A missing signature is refused like a wrong one; the reason says which.
    std::string signature = request->succeeded() ? request->text() : std::string();
    std::string why;
    if (!ListTrust::Accept(name, text, signature, dataPath, why)) {
        if (!request->succeeded()) why += " (" + sigUrl + ": " + request->error() + ")";
        refusal = name + ": list refused, " + url + ": " + why;
        co_return;
    }
    // Kept for a later run that resumes from the pending list.
    std::string error;
    if (!update::WriteFileAtomically(ListTrust::PendingSignaturePath(name, dataPath), signature, error))
        refusal = name + ": cannot keep the signature of " + url + ": " + error;
}

}  // namespace hall
