/*
 * Gives OpenSSL handles a single owner each through unique_ptr aliases with stateless deleters.
 * Ownership moves but cannot be copied, so no handle is freed twice.
 */
#pragma once
// Owners of OpenSSL objects, freed with their own functions.
#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace OpenSSL {
struct LiberarBio {
    void operator()(BIO *b) const { BIO_free(b); }
};
struct LiberarX509 {
    void operator()(X509 *x) const { X509_free(x); }
};
struct LiberarClave {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
using Bio = std::unique_ptr<BIO, LiberarBio>;
using Certificado = std::unique_ptr<X509, LiberarX509>;
using Clave = std::unique_ptr<EVP_PKEY, LiberarClave>;
}
