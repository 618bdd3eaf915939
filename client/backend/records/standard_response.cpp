/*
 * Maps the backend's general, login, verification and token renewal replies to their records. Keys
 * a record does not list are skipped on reading, so the record chosen for a reply decides what
 * survives of it. Missing keys leave the defaults, which makes a false state or a 0 look the same
 * whether it was sent or not.
 */
#include "client/backend/records/standard_response.hpp"

#include "client/backend/records/record_fields.hpp"

namespace Velmora::RecordJson {

template <>
const FieldList<Token>& FieldsOf<Token>() {
    static const FieldList<Token> fields = {
        Field<&Token::id_token>("id_token"),
        Field<&Token::access_token>("access_token"),
        Field<&Token::refresh_token>("refresh_token"),
    };
    return fields;
}

template <>
const FieldList<StandardResponse>& FieldsOf<StandardResponse>() {
    // status_code is a value inside the body, separate from the HTTP status that the pipeline
    // keeps in Response::status.
    static const FieldList<StandardResponse> fields = {
        Field<&StandardResponse::state>("state"),
        Field<&StandardResponse::status_code>("status_code"),
        Field<&StandardResponse::message>("message"),
        Field<&StandardResponse::error>("error"),
        Field<&StandardResponse::error_code>("error_code"),
        Field<&StandardResponse::tokens>("tokens"),
        Field<&StandardResponse::needs_confirmation>("needs_confirmation"),
    };
    return fields;
}

template <>
const FieldList<StandardLogin>& FieldsOf<StandardLogin>() {
    // There is no entry for error or error_code, so reading an error reply as this record drops
    // them; StandardResponse keeps both.
    static const FieldList<StandardLogin> fields = {
        Field<&StandardLogin::state>("state"),
        Field<&StandardLogin::message>("message"),
        Field<&StandardLogin::tokens>("tokens"),
        Field<&StandardLogin::owned_cosmetics>("owned_cosmetics"),
        Field<&StandardLogin::equipped_cosmetics>("equipped_cosmetics"),
        Field<&StandardLogin::user_account>("user_account"),
    };
    return fields;
}

template <>
const FieldList<StandardVerification>& FieldsOf<StandardVerification>() {
    static const FieldList<StandardVerification> fields = {
        Field<&StandardVerification::verification_id>("verification_id"),
        Field<&StandardVerification::error>("error"),
    };
    return fields;
}

template <>
const FieldList<RefreshTokenResponse>& FieldsOf<RefreshTokenResponse>() {
    // No refresh_token is listed, unlike in Token: a renewal read this way yields no new one.
    static const FieldList<RefreshTokenResponse> fields = {
        Field<&RefreshTokenResponse::access_token>("access_token"),
        Field<&RefreshTokenResponse::id_token>("id_token"),
    };
    return fields;
}

template <>
const FieldList<StandardRefreshToken>& FieldsOf<StandardRefreshToken>() {
    // The new tokens sit one level down, under "auth". A reply with only a message leaves auth
    // null, so it must be checked before its tokens are used.
    static const FieldList<StandardRefreshToken> fields = {
        Field<&StandardRefreshToken::auth>("auth"),
        Field<&StandardRefreshToken::message>("message"),
    };
    return fields;
}

}  // namespace Velmora::RecordJson
