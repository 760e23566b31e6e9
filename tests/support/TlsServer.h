/*
 * Makes a certificate authority in memory, signs server certificates with it, and serves one fixed
 * answer over TLS from a background thread. A test makes the authority, issues an identity, writes
 * the authority's certificate to a PEM file for the client to trust, and hands the identity to the
 * server. The server thread takes connections one at a time until the destructor wakes it through
 * a pipe. The handshake count is what tells a test whether a client accepted the certificate.
 */
#pragma once

// A certificate authority made in the test and a loopback HTTPS server on OpenSSL that gives
// every request one fixed answer: enough to see what the shell's transfers accept as a peer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace hall::testing {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

// Move-only, because both members are unique_ptr. The server takes it by const reference and does
// not keep it.
struct TlsIdentity {
    KeyPtr key;
    CertPtr cert;
};

// A CA of its own (EC P-256), and server certificates it signs.
class TestCa {
  public:
    TestCa() {
        // The key comes first because Make puts its public half into the certificate and, with a
        // null issuer, signs with it too.
        m_ca.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
        m_ca.cert = Make(m_ca.key.get(), "hall test CA", nullptr, -3600, 86400,
                         {{NID_basic_constraints, "critical,CA:TRUE"},
                          {NID_key_usage, "critical,keyCertSign,cRLSign"},
                          {NID_subject_key_identifier, "hash"}});
    }

    // `altNames` as in a certificate's subjectAltName ("DNS:localhost,IP:127.0.0.1"); valid
    // from now + `fromSeconds` to now + `toSeconds`.
    TlsIdentity Issue(const std::string& altNames, long fromSeconds = -3600, long toSeconds = 86400) {
        // Offsets count from now, so Issue("DNS:localhost", -7200, -3600) gives a certificate that
        // ran out an hour ago, and a positive `fromSeconds` one that is not valid yet.
        TlsIdentity id;
        id.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
        id.cert = Make(id.key.get(), "hall test server", &m_ca, fromSeconds, toSeconds,
                       {{NID_basic_constraints, "critical,CA:FALSE"},
                        {NID_subject_alt_name, altNames},
                        {NID_ext_key_usage, "serverAuth"},
                        {NID_authority_key_identifier, "keyid"}});
        return id;
    }

    // The CA's certificate as a PEM file at `path`.
    void WritePem(const std::string& path) const {
        // The data pointer leads into the BIO's own buffer, so the file is written before
        // BIO_free. Only the certificate goes out; the key stays in memory.
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, m_ca.cert.get());
        char* data = nullptr;
        long size = BIO_get_mem_data(bio, &data);
        std::ofstream(path, std::ios::binary).write(data, size);
        BIO_free(bio);
    }

  private:
    struct Extension {
        int nid;
        std::string value;
    };
    // A null `issuer` makes the certificate self-signed: its own name becomes the issuer's name
    // and `key` signs it. Otherwise name and signature come from `issuer`.
    static CertPtr Make(EVP_PKEY* key, const char* commonName, const TlsIdentity* issuer, long from, long to,
                        std::initializer_list<Extension> extensions) {
        // Shared by all authorities in the process, so no two certificates get the same serial
        // number, even when made on different threads.
        static std::atomic<long> serial{1};
        CertPtr cert(X509_new());
        // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), from);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), to);
        X509_set_pubkey(cert.get(), key);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
        X509* issuerCert = issuer ? issuer->cert.get() : cert.get();
        X509_set_issuer_name(cert.get(), X509_get_subject_name(issuerCert));
        X509V3_CTX ctx;
        // "hash" is computed from the subject's public key and "keyid" is copied from the issuer's
        // certificate, so both certificates go into the context, and the key and names are set
        // before this.
        X509V3_set_ctx(&ctx, issuerCert, cert.get(), nullptr, nullptr, 0);
        for (const Extension& e : extensions) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, e.nid, e.value.c_str());
            if (!ext) throw std::runtime_error("bad certificate extension " + e.value);
            X509_add_ext(cert.get(), ext, -1);
            // X509_add_ext stores a copy, so this one is still ours to free.
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers every field and extension set above.
        if (X509_sign(cert.get(), issuer ? issuer->key.get() : key, EVP_sha256()) == 0)
            throw std::runtime_error("cannot sign a test certificate");
        return cert;
    }

    TlsIdentity m_ca;
};

// HTTPS on 127.0.0.1 (a port of its own) with `identity`, answering every request "200" with
// `body`. Counts the handshakes that completed.
class TlsServer {
  public:
    TlsServer(const TlsIdentity& identity, std::string body) : m_body(std::move(body)) {
        // A client that refuses the certificate closes while the handshake is written.
        std::signal(SIGPIPE, SIG_IGN);
        m_ctx = SSL_CTX_new(TLS_server_method());
        // The context takes its own references to the certificate and key, so `identity` need not
        // outlive the constructor.
        if (!m_ctx || SSL_CTX_use_certificate(m_ctx, identity.cert.get()) != 1 ||
            SSL_CTX_use_PrivateKey(m_ctx, identity.key.get()) != 1)
            throw std::runtime_error("cannot set up the test TLS server");
        if (::pipe(m_stop) != 0) throw std::runtime_error("pipe failed");
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // Port 0 in the address lets the system choose a free port; getsockname then reads back
        // which one it was.
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(m_listen, 16) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_port = ntohs(a.sin_port);
        // Started last, since Loop reads the context, the pipe and the listener. The socket
        // already listens, so a client may connect as soon as the constructor returns.
        m_thread = std::thread([this] { Loop(); });
    }
    // The byte wakes poll in Loop. The join comes before the closes and SSL_CTX_free because the
    // thread uses all of them until it returns; a connection being served is finished first.
    ~TlsServer() {
        char b = 1;
        [[maybe_unused]] auto n = ::write(m_stop[1], &b, 1);
        m_thread.join();
        ::close(m_listen);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
        SSL_CTX_free(m_ctx);
    }
    // The thread holds `this`, so the object must stay where it was built.
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    std::string Url(const std::string& path = "/") const {
        return "https://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int Handshakes() const { return m_handshakes; }

  private:
    void Loop() {
        for (;;) {
            pollfd fds[2] = {{m_stop[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            // The stop pipe is looked at before the listener, so clients still waiting in the
            // queue do not delay the end.
            if (fds[0].revents) return;
            int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            timeval limit{2, 0};  // a client that stalls does not hold the server
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            Serve(fd);
            ::close(fd);
        }
    }
    void Serve(int fd) {
        SSL* ssl = SSL_new(m_ctx);
        SSL_set_fd(ssl, fd);
        // The server's side completes only after the client's Finished message, which a client
        // that rejects the certificate does not send. Such a connection is therefore not counted.
        if (SSL_accept(ssl) == 1) {
            ++m_handshakes;
            std::string request;
            char buffer[2048];
            // Reads up to the blank line that ends the headers; method and path are ignored. A
            // close, an error or the two-second timeout ends the loop early, and the answer is
            // still attempted.
            while (request.find("\r\n\r\n") == std::string::npos) {
                int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                 std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
            SSL_shutdown(ssl);
        }
        // OpenSSL's error queue belongs to the thread, which goes on to serve the next connection,
        // so a failed handshake's entries are dropped here.
        ERR_clear_error();
        // SSL_set_fd leaves the descriptor with the caller, so Loop closes it after this.
        SSL_free(ssl);
    }

    std::string m_body;
    SSL_CTX* m_ctx = nullptr;
    int m_listen = -1;
    // Loop polls the read end [0]; the destructor writes to [1].
    int m_stop[2] = {-1, -1};
    int m_port = 0;
    // Atomic because the server thread increments it while the test's thread reads it.
    std::atomic<int> m_handshakes{0};
    std::thread m_thread;
};

}  // namespace hall::testing
