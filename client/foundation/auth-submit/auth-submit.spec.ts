import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { Subject } from 'rxjs';
import { AuthSubmit } from './auth-submit';
import { AuthForm, problem } from '../auth-layout/auth-form';

@Component({
  imports: [AuthSubmit],
  template: `<form>
    <app-auth-submit [form]="form" text="Send" busyLabel="Sending" [success]="done()" [locked]="locked()" />
  </form>`,
})
class Host {
  readonly form = new AuthForm();
  readonly done = signal('');
  readonly locked = signal(false);
}

async function render() {
  const fixture = TestBed.createComponent(Host);
  await fixture.whenStable();
  const element = fixture.nativeElement as HTMLElement;
  const button = () => element.querySelector<HTMLButtonElement>('form > app-auth-submit > button[type="submit"]')!;
  return { fixture, host: fixture.componentInstance, element, button };
}

describe('AuthSubmit', () => {
  it('shows a spinner in a disabled button while the request runs, then the error', async () => {
    const { fixture, host, element, button } = await render();
    expect(button().textContent?.trim()).toBe('Send');
    expect(button().disabled).toBe(false);
    expect(element.querySelector('[role="alert"]')).toBeNull();

    const answer = new Subject<never>();
    expect(host.form.start(null)).toBe(true);
    host.form.send(answer, 'It broke', () => undefined);
    await fixture.whenStable();
    expect(button().disabled).toBe(true);
    expect(button().getAttribute('aria-busy')).toBe('true');
    expect(button().textContent?.trim()).toBe('Sending');

    answer.error(new Error('offline'));
    await fixture.whenStable();
    expect(button().disabled).toBe(false);
    expect(button().textContent?.trim()).toBe('Send');
    expect(element.querySelector(`#${host.form.errorId}[role="alert"]`)?.textContent?.trim()).toBe('It broke');
  });

  it('shows the problem that stops a request without disabling the button', async () => {
    const { fixture, host, element, button } = await render();
    expect(host.form.start(problem('Please fill in all fields', 'email'))).toBe(false);
    await fixture.whenStable();
    expect(element.querySelector('[role="alert"]')?.textContent?.trim()).toBe('Please fill in all fields');
    expect(host.form.describedBy('email')).toBe(host.form.errorId);
    expect(host.form.describedBy('password')).toBeNull();
    expect(button().disabled).toBe(false);
  });

  it('shows the success line and stays disabled once locked', async () => {
    const { fixture, host, element, button } = await render();
    host.done.set('Done');
    host.locked.set(true);
    await fixture.whenStable();
    expect(element.querySelector('[role="status"]')?.textContent?.trim()).toBe('Done');
    expect(button().disabled).toBe(true);
  });
});
