import { Observable } from 'rxjs';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import { AuthResponse, ChangePasswordRequest, LoginRequest, RegisterRequest } from './records/account';

/** Sign-in, token renewal and account recovery. */
export function SessionEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class SessionFamily extends Base {
    /** Signs in. */
    login(body: LoginRequest): Observable<AuthResponse> {
      return this.client.post(() => '/auth/login', body);
    }

    /** Creates an account and signs in. */
    register(body: RegisterRequest): Observable<AuthResponse> {
      return this.client.post(() => '/auth/register', body);
    }

    /** Renews the token pair. */
    refreshToken(body: { refreshToken: string }): Observable<AuthResponse> {
      return this.client.post(() => '/auth/refresh', body);
    }

    /** Ends the session on the service. */
    logout(body: { refreshToken: string }): Observable<ApiResult> {
      return this.client.post(() => '/auth/logout', body);
    }

    /** Sends a password reset link. */
    forgotPassword(body: { email: string }): Observable<ApiResult> {
      return this.client.post(() => '/auth/forgot-password', body);
    }

    /** Sets a new password with the e-mailed token. */
    resetPassword(body: { token: string; newPassword: string }): Observable<ApiResult> {
      return this.client.post(() => '/auth/reset-password', body);
    }

    /** Confirms the e-mail address with the e-mailed token. */
    verifyEmail(body: { token: string; userId: string }): Observable<ApiResult> {
      return this.client.post(() => '/auth/verify-email', body);
    }

    /** Sends the verification e-mail again. */
    resendVerificationEmail(): Observable<ApiResult> {
      return this.client.post(() => '/auth/resend-verification', {});
    }

    /** Changes the password of the signed-in user. */
    changePassword(body: ChangePasswordRequest): Observable<ApiResult> {
      return this.client.post(() => '/auth/change-password', body);
    }
  }
  return SessionFamily;
}
