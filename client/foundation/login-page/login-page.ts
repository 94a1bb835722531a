import { ChangeDetectionStrategy, Component } from '@angular/core';

// Stands in for the sign-in page until the session and account pages arrive.
@Component({
  selector: 'app-login',
  template: '<main class="login"><h1>Sign in</h1></main>',
  styles: ':host { display: flex; height: 100%; align-items: center; justify-content: center; }',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'login' },
})
export class LoginPage {}
