/*
 * Reads and writes a key in the desktop's keyring through libsecret's blocking calls. Both read()
 * and store() open a service for that one call, and look the item up by the same schema and key-id
 * attribute. They check for a locked keyring themselves, because libsecret would otherwise go on
 * to prompt the user. Small owner types release the GLib objects on the early returns.
 */
#include "platform/secret/SecretServiceKeyStore.h"

#include <QCoreApplication>

// GLib's headers name struct members `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <memory>

namespace pastiva {

namespace {

const SecretSchema *schema()
{
    // Static, because callers get a pointer to it. The entry with a null name ends the attribute
    // list.
    static const SecretSchema ours = {"com.norvell.Pastiva.HistoryKey", SECRET_SCHEMA_NONE,
        {
            {"key-id", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &ours;
}

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct HashTableUnref {
    void operator()(GHashTable *table) const { g_hash_table_unref(table); }
};

// Owns both the list and a reference to each item in it, so read() can return from the middle of
// its loop. An empty list is a null pointer, which is fine to free.
struct ItemList {
    GList *items = nullptr;
    ~ItemList() { g_list_free_full(items, g_object_unref); }
};

// Frees the error after copying its message. The caller's own pointer is not reset and must not be
// used again.
QString take(GError *error)
{
    const auto message = QString::fromUtf8(error ? error->message : "unknown error");
    g_clear_error(&error);
    return message;
}

GObjectPtr<SecretService> openService(QString *error)
{
    // A service of our own, not libsecret's shared one: it is not kept once
    // the key is read.
    GError *problem = nullptr;
    // GLib ends the whole program when its session bus connection closes,
    // unless told otherwise: the session ending is the program's to handle.
    if (GObjectPtr<GDBusConnection> bus{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &problem)})
        g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    else {
        *error = take(problem);
        return nullptr;
    }
    // Opening makes a new instance, with the session that secrets are transferred through. On
    // failure the result is null and the reason is in error; on success error is left alone.
    GObjectPtr<SecretService> service(secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
        static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION | SECRET_SERVICE_LOAD_COLLECTIONS), nullptr,
        &problem));
    if (!service)
        *error = take(problem);
    return service;
}

std::unique_ptr<GHashTable, HashTableUnref> attributesOf(const QString &keyId)
{
    // The table keeps its own copy of the text, so the temporary UTF-8 bytes may go at the end of
    // the statement. The final null ends the argument list.
    return std::unique_ptr<GHashTable, HashTableUnref>(
        secret_attributes_build(schema(), "key-id", keyId.toUtf8().constData(), nullptr));
}

// Whether the collection new keys go to is locked (or missing: making one
// would ask the user for a password).
bool defaultCollectionLocked(SecretService *service)
{
    GError *problem = nullptr;
    GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &problem));
    // The error's text is not needed: a failed lookup leaves no collection, which counts as locked
    // below.
    g_clear_error(&problem);
    return !collection || secret_collection_get_locked(collection.get());
}

} // namespace

KeyStore::Answer SecretServiceKeyStore::read(const QString &keyId)
{
    Answer answer;
    const auto service = openService(&answer.reason);
    if (!service)
        return answer;
    GError *problem = nullptr;
    ItemList found;
    // Without SECRET_SEARCH_UNLOCK: a locked item is listed, not unlocked.
    found.items = secret_service_search_sync(service.get(), schema(), attributesOf(keyId).get(),
        static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &problem);
    if (problem) {
        answer.reason = take(problem);
        return answer;
    }
    bool anyLocked = false;
    for (GList *node = found.items; node; node = node->next) {
        auto *item = static_cast<SecretItem *>(node->data);
        // A locked item does not end the search, as a later match may be open. With one locked and
        // one open match the key is found; with the locked one alone the answer is locked.
        if (secret_item_get_locked(item)) {
            anyLocked = true;
            continue;
        }
        SecretValue *value = secret_item_get_secret(item);
        if (!value)
            continue;
        gsize length = 0;
        const gchar *text = secret_value_get(value, &length);
        // Decoded into a copy before the value is released, since text points into it.
        answer.key = QByteArray::fromBase64(QByteArray(text, static_cast<qsizetype>(length)));
        secret_value_unref(value);
        answer.state = State::found;
        return answer;
    }
    // Missing is answered only when no match was locked and the default collection is open;
    // otherwise the key may exist unseen.
    if (anyLocked || defaultCollectionLocked(service.get())) {
        answer.state = State::locked;
        answer.reason = QStringLiteral("the keyring is locked");
        return answer;
    }
    answer.state = State::missing;
    return answer;
}

bool SecretServiceKeyStore::store(const QString &keyId, const QByteArray &key, QString *error)
{
    const auto service = openService(error);
    if (!service)
        return false;
    // Checked first, because storing into a locked or absent default collection would make
    // libsecret prompt.
    if (defaultCollectionLocked(service.get())) {
        *error = QStringLiteral("the keyring is locked");
        return false;
    }
    const auto label = QCoreApplication::translate("KeyStore", "Pastiva clipboard history key").toUtf8();
    // The counterpart of the decoding in read(): 32 bytes, for example, become 44 characters.
    const auto text = key.toBase64();
    SecretValue *value = secret_value_new(text.constData(), text.size(), "text/plain");
    GError *problem = nullptr;
    // An item with the same attributes in that collection is updated, so storing again under one
    // keyId replaces the key.
    const bool stored = secret_service_store_sync(service.get(), schema(), attributesOf(keyId).get(),
        SECRET_COLLECTION_DEFAULT, label.constData(), value, nullptr, &problem);
    secret_value_unref(value);
    if (!stored)
        *error = take(problem);
    return stored;
}

} // namespace pastiva
