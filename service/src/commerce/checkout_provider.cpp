/*
 * Sets up the provider's settings and handles its signed events. open loads or generates the
 * signing secret, and checkout_url places the page under the configured origin or the service's
 * own. paid_event writes the body that the pay page signs. handle_event verifies and parses an
 * event, then, inside one transaction, marks the event, closes the session as paid and fulfils it
 * before committing.
 */
#include "commerce/checkout_provider.hpp"

#include "commerce/checkout_signature.hpp"
#include "commerce/checkout_store.hpp"
#include "commerce/fulfilment.hpp"
#include "common/api_error.hpp"
#include "security/random.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cloverhub::commerce {

namespace {

// A shorter secret would be guessable; the generated one has 32 random bytes.
constexpr std::size_t min_secret_bytes = 32;

constexpr std::string_view paid_type = "checkout.session.completed";

// Reads the whole file as bytes. Trailing newlines and carriage returns are dropped before the
// length check, so a 32-byte secret followed by a line break passes.
std::string read_secret(const std::filesystem::path& file)
{
    std::ifstream in{file, std::ios::binary};
    if (!in) {
        throw std::invalid_argument("cannot read the checkout secret file " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto secret = text.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    if (secret.size() < min_secret_bytes) {
        throw std::invalid_argument("the checkout secret file must hold at least 32 bytes");
    }
    return secret;
}

}  // namespace

std::shared_ptr<const checkout_provider> checkout_provider::open(const service_options& options)
{
    // With no file configured, the secret is a fresh token for this run, so events signed under an
    // earlier run's secret no longer verify.
    auto secret =
        options.checkout_secret_file.empty() ? security::new_token() : read_secret(options.checkout_secret_file);
    // The constructor is private, so open is the way to obtain a provider. The object is created
    // with new because make_shared cannot reach a private constructor.
    return std::shared_ptr<const checkout_provider>{new checkout_provider{options.checkout_origin, std::move(secret)}};
}

std::string checkout_provider::origin(const service_context& context) const
{
    // An empty checkout_origin option falls back to the service's public URL.
    return origin_.empty() ? context.public_url() : origin_;
}

std::string checkout_provider::checkout_url(const service_context& context, std::string_view session_id) const
{
    return origin(context) + "/checkout/" + std::string{session_id};
}

std::string paid_event(std::string_view session_id)
{
    // For session "abc", the body is an object with id "evt_abc", type
    // "checkout.session.completed" and data.sessionId "abc". Deriving the event id from the
    // session makes every resend for one session share the same id.
    return nlohmann::json{
        {"id", "evt_" + std::string{session_id}}, {"type", paid_type}, {"data", {{"sessionId", session_id}}}}
        .dump();
}

event_outcome handle_event(service_context& context, const checkout_provider& provider, std::string_view body,
                           std::string_view signature)
{
    // Nothing of an unsigned body is read, not even its JSON.
    if (!signature_matches(provider.secret(), body, signature)) {
        throw api_error{400, "The event's signature is not valid."};
    }
    // Parsing without exceptions yields a discarded value on bad JSON. That value is not an
    // object, so it falls into the 400 below.
    const auto event = nlohmann::json::parse(body, nullptr, false);
    if (!event.is_object() || !event.contains("id") || !event["id"].is_string() || !event.contains("type") ||
        !event["type"].is_string()) {
        throw api_error{400, "The event must be an object with an id and a type."};
    }
    // A signed, well-formed event of any other type is accepted and ignored.
    if (event["type"] != paid_type) return event_outcome::ignored;
    const auto* session_id = event.contains("data") && event["data"].is_object() && event["data"].contains("sessionId")
                                 ? &event["data"]["sessionId"]
                                 : nullptr;
    if (!session_id || !session_id->is_string()) {
        throw api_error{400, "The event names no checkout session."};
    }
    // The event mark, the status change and the fulfilment share this transaction, and commit is
    // reached only when all three succeed.
    store::transaction work{context.db()};
    store::checkout_store sessions{context.db()};
    const auto session = sessions.find(session_id->get<std::string>());
    if (!session) {
        throw api_error{404, "Checkout session not found."};
    }
    // The event insert is tried first; a repeated event id makes it fail, and close is then not
    // attempted. A new event id for a session that is no longer open fails at close instead. Both
    // cases return already_handled without calling commit.
    if (!sessions.mark_event_handled(event["id"].get<std::string>(), session->id, context.now_ms()) ||
        !sessions.close(session->id, "paid")) {
        return event_outcome::already_handled;
    }
    // If fulfil throws, commit is not reached and the error goes to the caller, which is how the
    // pay page receives its refusal.
    fulfil(context, *session);
    work.commit();
    return event_outcome::recorded;
}

}  // namespace cloverhub::commerce
